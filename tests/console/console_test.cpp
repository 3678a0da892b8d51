// The console during a drawing: Esc aborts until the next wait, other keys wait in a queue of
// 16, and the queued keys can be handed on to the next program.
#include <gtest/gtest.h>

#include "core/console/console.h"
#include "platform/keyboard.h"

namespace {

void type(std::initializer_list<KeyStroke> keys) {
  for (KeyStroke key : keys) ASSERT_TRUE(push_key(key));
}

constexpr KeyStroke ESC{27, 1};
constexpr KeyStroke F1{0, 59};

void drain_keyboard() {
  while (key_waiting()) read_key();
}

}  // namespace

TEST(AbortPoll, EscStaysUntilAWaitReturnsAnEvent) {
  drain_keyboard();
  Console console;
  type({{'a', 30}, ESC, {'b', 48}});
  EXPECT_EQ(poll_abort_key(console), EV_NONE);  // 'a' goes into the queue
  EXPECT_EQ(poll_abort_key(console), EV_ESC);
  EXPECT_EQ(poll_abort_key(console), EV_ESC);  // 'b' stays in the keyboard buffer
  EXPECT_EQ(poll_abort_key(console), EV_ESC);
  EXPECT_TRUE(key_waiting());

  EXPECT_EQ(wait_key_or_click(console), 'a');
  EXPECT_FALSE(console.abort_requested);
  EXPECT_EQ(poll_abort_key(console), EV_NONE);  // now 'b' is queued
  EXPECT_EQ(wait_key_or_click(console), 'b');
}

TEST(AbortPoll, ExtendedKeysAreQueuedAs500PlusScanCode) {
  drain_keyboard();
  Console console;
  type({F1});
  EXPECT_EQ(poll_abort_key(console), EV_NONE);
  EXPECT_FALSE(key_waiting());
  EXPECT_EQ(wait_key_or_click(console), 559);
}

TEST(AbortPoll, SeventeenKeysLeaveSixteenInTheQueue) {
  drain_keyboard();
  Console console;
  for (int i = 0; i < 17; ++i) type({{static_cast<uint8_t>('a' + i), 0}});
  for (int i = 0; i < 17; ++i) EXPECT_EQ(poll_abort_key(console), EV_NONE);
  EXPECT_EQ(console.keys.count, KEY_QUEUE_CAPACITY);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(wait_key_or_click(console), 'a' + i);
  EXPECT_FALSE(key_waiting());
}

TEST(AbortPoll, QueuedKeysReachTheNextProgram) {
  drain_keyboard();
  Console console;
  type({{'x', 45}, F1});
  poll_abort_key(console);
  poll_abort_key(console);
  queue_event(console.keys, EV_LEFT_CLICK);  // a click is no key, and is dropped
  return_queued_keys(console);
  EXPECT_EQ(console.keys.count, 0);
  KeyStroke first = read_key();
  KeyStroke second = read_key();
  EXPECT_EQ(first.ascii, 'x');
  EXPECT_EQ(second.ascii, 0);
  EXPECT_EQ(second.scan, 59);
  EXPECT_FALSE(key_waiting());
}

TEST(AbortPoll, KeysTypedBeforeEscReachTheNextProgramAheadOfThoseTypedAfter) {
  drain_keyboard();
  Console console;
  type({{'a', 30}, F1, ESC, {'b', 48}, {'1', 0x4F}});  // the last from the keypad
  while (poll_abort_key(console) != EV_ESC) {
  }
  queue_event(console.keys, 'q');  // queued without its key: it gets the key it is typed with
  return_queued_keys(console);
  struct Typed {
    uint8_t ascii, scan;
  };
  const Typed expected[] = {{'a', 30}, {0, 59}, {'q', 16}, {'b', 48}, {'1', 0x4F}};
  for (const Typed& key : expected) {
    ASSERT_TRUE(key_waiting());
    KeyStroke got = read_key();
    EXPECT_EQ(got.ascii, key.ascii);
    EXPECT_EQ(got.scan, key.scan);
  }
  EXPECT_FALSE(key_waiting());
}

TEST(Poll, QueuedEventsComeFirstThenKeysWithoutWaiting) {
  drain_keyboard();
  Console console;
  MousePosition position;
  EXPECT_EQ(poll_key_or_click(console, position), EV_NONE);
  type({{'k', 37}});
  queue_event(console.keys, 'q');
  EXPECT_EQ(poll_key_or_click(console, position), 'q');
  EXPECT_EQ(poll_key_or_click(console, position), 'k');
  EXPECT_EQ(poll_key_or_click(console, position), EV_NONE);
}

TEST(Mouse, WithoutAMouseEveryOperationIsSkipped) {
  Console console;
  EXPECT_FALSE(init_mouse_arrow(console, false));  // the settings say no mouse
  EXPECT_FALSE(is_mouse_present(console));
  EXPECT_EQ(last_mouse_position(console), std::nullopt);
  EXPECT_EQ(text_cell_at_mouse(console), std::nullopt);
  EXPECT_EQ(queue_mouse_buttons(console), EV_NONE);
  set_mouse_position(console, 5, 5);
  EXPECT_EQ(console.last_mouse.x, 0);
}
