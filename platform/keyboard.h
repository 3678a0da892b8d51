// The keyboard: the BIOS buffer of keys, read without echo.
#pragma once

#include "platform/screen_memory.h"

// True when a key waits. A memory read, never a system call.
bool key_waiting();

// Takes the next key, waiting for one. An extended key has ascii 0 and its scan code.
KeyStroke read_key();

// Waits until a key, a mouse change or a break arrives, or until the timeout (milliseconds,
// negative for none) passes. A program that polls and finds nothing calls this, so that an idle
// program uses no processor and the test driver can see that it is idle.
void wait_for_input(int timeout_ms);

// Puts a key into the buffer as if typed; false when the buffer is full.
bool push_key(KeyStroke key);

// Puts a key back at the head of the buffer, ahead of the keys waiting, as the program that reads
// the buffer may: it is read next. False when the buffer is half full or more.
bool push_key_in_front(KeyStroke key);

// The key a character (code page 437) is typed with on a US keyboard, as the BIOS reports it:
// the character and the scan code of its key (0 for a character no key has).
KeyStroke key_for_character(unsigned char character);
