// The toolkit's rules that need no screen: the button table, picture files, file names, the
// number syntax of fields and the messages of a program that cannot start.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "editor/ui/buttons.h"
#include "editor/ui/file_names.h"
#include "editor/ui/form.h"
#include "editor/ui/frame.h"
#include "editor/ui/input.h"
#include "editor/ui/message.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace {

EditorUi ui_with_buttons() {
  EditorUi ui;
  button_add(ui, {10, 10, 20, 10}, STYLE_PLAIN, 1, false, "One");
  button_add(ui, {40, 10, 20, 10}, STYLE_PLAIN, 2, false, "Two");
  button_add(ui, {70, 10, 20, 10}, STYLE_PLAIN, 2, false, "Two again");
  button_add_tool(ui, {100, 10, 20, 10}, EV_TOOL_PRINT, false, "");
  return ui;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(ButtonTable, HitsAreStrictlyInsideTheEdges) {
  const EditorUi ui = ui_with_buttons();
  EXPECT_EQ(button_find_at(ui, 10, 15), 0);  // the left edge pixel
  EXPECT_EQ(button_find_at(ui, 15, 10), 0);  // the top edge pixel
  EXPECT_EQ(button_find_at(ui, 11, 11), 1);
  EXPECT_EQ(button_find_at(ui, 29, 19), 1);
  EXPECT_EQ(button_find_at(ui, 30, 15), 0);  // one past the right edge
}

TEST(ButtonTable, SameIdsActOnTheFirstAndRemovalKeepsTheOrder) {
  EditorUi ui = ui_with_buttons();
  EXPECT_EQ(find_button(ui, 2)->label, "Two");
  EXPECT_EQ(button_find_at(ui, 75, 15), 2);  // the second button 2 is still hit where it is
  button_remove(ui, 2);
  ASSERT_EQ(ui.buttons.size(), 3u);
  EXPECT_EQ(ui.buttons[0].label, "One");
  EXPECT_EQ(ui.buttons[1].label, "Two again");
  EXPECT_EQ(ui.buttons[2].id, EV_TOOL_PRINT);
  button_remove_newest(ui, 2);
  EXPECT_EQ(button_index(ui, 2), -1);
  EXPECT_EQ(button_kind(ui, EV_TOOL_PRINT), BUTTON_TOOL);
  EXPECT_EQ(button_kind(ui, 99), 0);
}

TEST(ButtonTable, DisabledToolsIgnoreClicksAndTheTableHoldsThirtyTwo) {
  EditorUi ui = ui_with_buttons();
  button_enable_tools(ui, false);
  EXPECT_EQ(button_find_at(ui, 110, 15), 0);
  EXPECT_FALSE(tools_enabled(ui));
  button_enable_tools(ui, true);
  EXPECT_EQ(button_find_at(ui, 110, 15), EV_TOOL_PRINT);

  while (ui.buttons.size() < BUTTON_TABLE_CAPACITY) {
    ASSERT_TRUE(button_add(ui, {0, 100, 5, 5}, STYLE_PLAIN, 7, false, "x"));
  }
  EXPECT_FALSE(button_add(ui, {0, 200, 5, 5}, STYLE_PLAIN, 8, false, "x"));
  EXPECT_EQ(button_index(ui, 8), -1);
}

// The pictures the build makes read back; damaged files give no picture and never overrun.
TEST(ButtonPictures, BuiltFilesReadAndDamagedOnesAreRefused) {
  for (const char* name :
       {"ADDGRAPH", "ZOOMIN", "CURSOR", "PROCESS", "FORMULA", "PRINT", "REVERSE", "FORWARD"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes =
        read_bytes(std::string(UI_HOME_FOLDER) + "/" + name + ".RES");
    const auto pictures = parse_button_pictures(bytes);
    ASSERT_TRUE(pictures.has_value());
    EXPECT_LE(pictures->width, 48);  // small enough for the tool button of mode 16
    EXPECT_LE(pictures->height, 24);
    EXPECT_NE(pictures->released, pictures->pressed);

    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(parse_button_pictures(cut).has_value());
    std::vector<uint8_t> lying = bytes;
    lying[4] = 0xFF;  // an image size that the pictures cannot have
    lying[5] = 0x7F;
    EXPECT_FALSE(parse_button_pictures(lying).has_value());
    std::vector<uint8_t> wrong_width = bytes;
    wrong_width[6] ^= 1;  // the released image's own width word
    EXPECT_FALSE(parse_button_pictures(wrong_width).has_value());
  }
  EXPECT_FALSE(parse_button_pictures(std::vector<uint8_t>{1, 0}).has_value());
  EXPECT_FALSE(button_load_picture("NOSUCH.RES").has_value());
}

TEST(FileNames, DosNamesAreCheckedAndUpperCased) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Directories may be named relative to the current one, but a file is not "." or "..".
  const Case cases[] = {
      {"foo.dat", true},      {"C:\\DATA\\FOO.DAT", true},
      {"A:FOO", true},        {"FOO.DAT/C2/R", true},
      {"~$#!.(1)", true},     {"", false},
      {"A.B.C", false},       {"FOO.", false},
      {"FOO.DATA", false},    {"FO:O", false},
      {"1:FOO", false},       {"\\\\FOO", false},
      {"DIR\\", false},       {".DAT", false},
      {"A B", false},         {"F\xE9.DAT", false},
      {"C:\\.DAT", false},    {"A\\B.C\\D", true},
      {".\\XY", true},        {"..\\C\\XY", true},
      {"C:..\\XY.DAT", true}, {"\\..\\XY", true},
      {"..", false},          {"XY\\..", false},
      {"...\\XY", false},     {".XY\\Z", false},
  };
  for (const Case& c : cases) {
    std::string text = c.name;
    EXPECT_EQ(is_valid_dos_filename(text), c.valid) << c.name;
  }
  std::string text = "foo.dat/c2";
  is_valid_dos_filename(text);
  EXPECT_EQ(text, "FOO.DAT/c2");  // only the name is upper-cased
}

TEST(FileNames, IntegerListsAndCompletion) {
  for (const char* valid : {"", "1,3,5-7", "2:4", " 1 , 2 ", "10"}) {
    EXPECT_TRUE(is_valid_integer_list(valid)) << valid;
  }
  for (const char* invalid : {"1-3-5", "1,,2", "1,", "-1", ",1", "1a", "1-", "1:2-3"}) {
    EXPECT_FALSE(is_valid_integer_list(invalid)) << invalid;
  }
  EXPECT_EQ(editor_build_file_path("FOO/C2", "C:\\DATA", "DAT"), "C:\\DATA\\FOO.DAT/C2");
  EXPECT_EQ(editor_build_file_path("a:bar.txt", "C:\\DATA\\", "DAT"), "A:\\DATA\\BAR.TXT");
}

TEST(FormNumbers, TheSyntaxOfIntegerAndRealFields) {
  for (const char* good : {"", "-", "5.", ".5", "-.5", "1E", "1e+5", "12", "3.25e-3", "1e300"}) {
    EXPECT_TRUE(is_valid_number_text(good)) << good;
  }
  for (const char* bad : {"+5", ".", "e5", "1e+", "5-", "1e400", "1e301", "0x10", "nan", "1 "}) {
    EXPECT_FALSE(is_valid_number_text(bad)) << bad;
  }
}

TEST(ExecErrors, EachErrorNumberHasItsMessage) {
  EXPECT_EQ(exec_error_text(2, "MVFUNC.PGM"), "MVFUNC.PGM not found");
  EXPECT_EQ(exec_error_text(7, "X"), "Environment information exceeded");
  EXPECT_EQ(exec_error_text(8, "X"), "X has corrupted executable file format");
  EXPECT_EQ(exec_error_text(12, "X"), "Insufficient memory to load X");
  EXPECT_EQ(exec_error_text(13, "X"), "Locking or sharing violation of X");
  EXPECT_EQ(exec_error_text(24, "X"), "Too many open files");
  EXPECT_EQ(exec_error_text(25, "X"), "Error loading X");
  EXPECT_EQ(exec_error_text(5, "X"), "Error loading X");
}

// Keys that a long operation's abort poll put into the queue come before keys typed later, and
// any event takes a standing error off the message line.
TEST(Input, QueuedKeysComeFirstAndClearTheStandingError) {
  EditorUi ui;
  ui.layout = layout_for({MODE_VGA, 640, 480, 16, 80, 30}, 1.37);
  queue_event(ui.console.keys, 'a');
  queue_event(ui.console.keys, EV_F1);
  ASSERT_TRUE(push_key({'b', 0x30}));
  ui.message_pending = true;
  ui.console.abort_requested = true;
  EXPECT_EQ(editor_wait_key_or_click(ui), 'a');
  EXPECT_FALSE(ui.message_pending);
  EXPECT_FALSE(ui.console.abort_requested);
  EXPECT_EQ(editor_wait_key_or_click(ui), EV_F1);
  EXPECT_EQ(editor_wait_key_or_click(ui), 'b');
}
