// Forms, the line editor and the file-name prompt, driven by keys and clicks.
#include <gtest/gtest.h>

#include "tests/editor_ui/ui_pc.h"

namespace {

// One input of a test: a key stroke if key is set, otherwise the text.
struct Step {
  std::optional<KeyStroke> key;
  std::string text;  // typed in one go when there is no key
};

Step key(KeyStroke k) { return {k, {}}; }
Step typed(std::string text) { return {std::nullopt, std::move(text)}; }

void run_steps(Pc& pc, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.key) {
      pc.key(*step.key);
    } else {
      pc.type(step.text);
    }
  }
}

// The newline is part of the search, so that "count 1" is not found in a line "count 12".
bool has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

const KeyStroke ALT_D = alt_key('d');

}  // namespace

// The demo form: Arrow type (Straight, Pointed), Arrow color 3, Count 12, Size 0.123456789,
// Slices "1,3", Data file FOO.DAT, Legend "Sine"; rows 8 to 14 from column 16.
TEST(Form, KeysEditAndEnterStoresEveryField) {
  Pc pc;
  start_demo(pc, MODE_EGA, "form");
  save_screenshot(pc, "form-16");
  EXPECT_TRUE(pc.shows("DEMO OPTIONS"));
  EXPECT_TRUE(pc.shows("Arrow type:"));
  // Right moves the choice from Straight to Pointed, and Tab leaves the field, which then shows
  // its choice in parentheses.
  run_steps(pc, {key(RIGHT), key(TAB)});
  EXPECT_TRUE(pc.shows("(Pointed)")) << pc.screen_text();
  // Typing into a field just entered replaces its text, so 7 takes the place of 12. The four Tabs
  // after it go through Size, Slices and Data file to Legend without editing them.
  run_steps(pc, {typed("5"), key(TAB), typed("7"), key(TAB), key(TAB), key(TAB), key(TAB),
                 typed("Cosine"), key(ENTER)});
  const std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "key 13")) << output;
  EXPECT_TRUE(has(output, "arrow_type 1"));
  EXPECT_TRUE(has(output, "colour 5"));
  EXPECT_TRUE(has(output, "count 7"));
  // Shown as 0.123457, but not edited: the value keeps every digit.
  EXPECT_TRUE(has(output, "size 0.123456789")) << output;
  EXPECT_TRUE(has(output, "slices [1,3]"));
  EXPECT_TRUE(has(output, "name [FOO.DAT]"));
  EXPECT_TRUE(has(output, "legend [Cosine]"));
}

TEST(Form, EscLeavesEveryValue) {
  Pc pc;
  start_demo(pc, MODE_CGA, "form");
  // Tab has already left Arrow type with a new choice when Esc comes; leaving a field therefore
  // must not store it yet.
  run_steps(pc, {key(RIGHT), key(TAB), typed("9"), key(ESC)});
  const std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "key 27"));
  EXPECT_TRUE(has(output, "arrow_type 0"));
  EXPECT_TRUE(has(output, "colour 3"));
}

TEST(Form, NumbersAreCheckedOnAcceptance) {
  struct Case {
    std::string count;  // typed into the Count field
    const char* stored;
    bool refused;
  };
  // Checking and reading differ: 1e3 is accepted but stored as 1, its leading digits, while 1e400
  // is refused although it starts the same way. A text without digits is stored as 0.
  const Case cases[] = {
      {"3.9", "count 3", false}, {"1e3", "count 1", false},  {"-", "count 0", false},
      {"", "count 0", false},    {"+5", "count 5", true},    {"99999", "count 5", true},
      {"5-", "count 5", true},   {"1e400", "count 5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Pc pc;
    start_demo(pc, MODE_EGA, "form");
    run_steps(pc, {key(TAB), key(TAB)});
    if (c.count.empty()) {
      // Typing nothing would leave the 12 in place. F2 keeps the text for editing, End goes behind
      // it and two Backspaces take both digits.
      pc.key(F2).key(END).key(BACKSPACE).key(BACKSPACE);
    } else {
      pc.type(c.count);
    }
    pc.key(ENTER);
    if (c.refused) {
      EXPECT_TRUE(pc.shows("Invalid integer"));
      // The form stays open after a refusal, and the new 5 replaces the refused text. The "count
      // 5" of the refused cases is this second entry, not a reading of the first.
      pc.type("5").key(ENTER);  // the cursor stands on the refused field
    }
    const std::string output = demo_output(pc);
    EXPECT_TRUE(has(output, c.stored)) << output;
    EXPECT_TRUE(has(output, c.refused ? "beeps 1" : "beeps 0")) << output;
  }
}

TEST(Form, EditedRealAndListAndFileFields) {
  Pc pc;
  start_demo(pc, MODE_VGA, "form");
  // Three Tabs lead from Arrow type to Size. The empty item in "1,,2" is refused on Enter, and the
  // cursor is then on Slices, so the next step can type the correction at once.
  run_steps(pc, {key(TAB), key(TAB), key(TAB), typed("2.5"), key(TAB), typed("1,,2"), key(ENTER)});
  EXPECT_TRUE(pc.shows("Invalid range of integers"));
  run_steps(pc, {typed("2:4"), key(TAB), typed("a..b"), key(ENTER)});
  EXPECT_TRUE(pc.shows("Invalid filename"));
  // The name is stored in capitals and gets no extension from the form.
  run_steps(pc, {typed("bar"), key(ENTER)});
  const std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "size 2.5")) << output;
  EXPECT_TRUE(has(output, "slices [2:4]"));
  EXPECT_TRUE(has(output, "name [BAR]"));
}

TEST(Form, BackwardsFromTheFirstFieldPassesOverALabel) {
  // The last row of the demo form is a label; Shift-Tab and Up from the first field go to the
  // field before it, Legend.
  for (KeyStroke back : {SHIFT_TAB, UP}) {
    Pc pc;
    start_demo(pc, MODE_EGA, "form");
    // Going back from the first field wraps round to the end; the text typed there replaces
    // "Sine", which shows where the cursor landed.
    pc.key(back).type("Tan").key(ENTER);
    const std::string output = demo_output(pc);
    EXPECT_TRUE(has(output, "legend [Tan]")) << output;
    EXPECT_TRUE(has(output, "beeps 0")) << output;
  }
}

TEST(Form, AltDLeavesAtOnceWithoutChecks) {
  Pc pc;
  start_demo(pc, MODE_EGA, "form");
  // "abc" would be refused as an integer on Enter. Alt-D ends the form with it still in the field,
  // and Count keeps its old value.
  run_steps(pc, {key(TAB), key(TAB), typed("abc"), key(ALT_D)});
  const std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "key 532")) << output;
  EXPECT_TRUE(has(output, "count 12"));  // never checked, so never read
}

TEST(Form, ClicksChooseOptionsMoveFieldsAndCancelOutside) {
  {
    Pc pc;
    start_demo(pc, MODE_EGA, "form");
    // "Arrow type:  " is 13 cells from column 16; the options start two cells later.
    click_cell(pc, 8, 16 + 13 + 2 + 9 + 2);  // on "Pointed"
    // Rows count down from Arrow type in row 8, so row 10 is Count. The click moves the cursor
    // there, and the 8 typed next replaces the 12.
    click_cell(pc, 10, 20);                  // on the Count row's label
    pc.type("8").key(ENTER);
    const std::string output = demo_output(pc);
    EXPECT_TRUE(has(output, "arrow_type 1")) << output;
    EXPECT_TRUE(has(output, "count 8")) << output;
  }
  {
    Pc pc;
    start_demo(pc, MODE_CGA, "form");
    // A click outside the window counts as Esc and is reported with its code, 27.
    click_cell(pc, 22, 75);  // far outside the window
    EXPECT_TRUE(has(demo_output(pc), "key 27"));
  }
}

TEST(Form, ASwatchClickFillsTheColourField) {
  Pc pc;
  start_demo(pc, MODE_EGA, "form");
  pc.key(TAB);  // to Arrow color
  // Column 32 + 9 is the swatch of colour 9. The click sets the field that has the cursor.
  click_cell(pc, 15, 32 + 9);
  pc.key(ENTER);
  const std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "colour 9")) << output;
  // Count, the next field, must not take the colour's number.
  EXPECT_TRUE(has(output, "count 12")) << output;
}

// The highlight of the option being chosen stays inside its row: the last pixel row of the row
// above is the same with and without it.
TEST(Form, TheChoiceHighlightStaysInItsRow) {
  for (int mode : {MODE_EGA, MODE_VGA, MODE_CGA}) {
    SCOPED_TRACE(mode);
    Pc pc;
    start_demo(pc, mode, "form");
    const ScreenLayout layout = demo_layout(pc);
    auto row_above = [&] {
      std::vector<int> pixels;
      pixels.reserve(static_cast<size_t>(layout.width));
      const int y = 8 * layout.ch - 1;
      for (int x = 0; x < layout.width; ++x) pixels.push_back(pc.pixel(x, y));
      return pixels;
    };
    // Taken while the cursor is on Arrow type and its option is highlighted; the Tab below moves
    // the highlight away for the comparison.
    const std::vector<int> highlighted = row_above();
    pc.key(TAB);
    EXPECT_EQ(row_above(), highlighted);
  }
}

TEST(Form, ShowsInEveryMode) {
  for (int mode : ALL_MODES) {
    Pc pc;
    start_demo(pc, mode, "form");
    save_screenshot(pc, "form-" + std::to_string(mode));
    EXPECT_TRUE(pc.shows("Arrow color:"));
    EXPECT_TRUE(pc.shows("FOO.DAT"));
  }
}

TEST(LineEditor, KeysEditTheText) {
  struct Case {
    const char* name;
    std::string start;
    int capacity;
    std::vector<Step> steps;
    const char* text;
    int beeps;
  };
  // F2 puts the cursor at the start. In the case that edits inside, two Rights go behind B, Del
  // takes C, Left goes back before B and the x lands there: AxBD. With a capacity of 2, an X put
  // before AB pushes the B out.
  const Case cases[] = {
      {"typing replaces a highlighted text", "ABC", 10, {typed("X"), key(ENTER)}, "X", 0},
      {"F2 keeps it and inserts at the start",
       "ABC",
       10,
       {key(F2), typed("X"), key(ENTER)},
       "XABC",
       0},
      {"a click into the box keeps it too", "ABC", 10, {}, "ABC", 0},
      {"Backspace at the start deletes the first",
       "ABC",
       10,
       {key(F2), key(BACKSPACE), key(ENTER)},
       "BC",
       0},
      {"a full text drops its last character", "AB", 2, {key(F2), typed("X"), key(ENTER)}, "XA", 0},
      {"Del at the end beeps", "ABC", 10, {key(F2), key(END), key(DELETE), key(ENTER)}, "ABC", 1},
      {"End then typing appends",
       "ABC",
       10,
       {key(F2), key(END), typed("D"), key(ENTER)},
       "ABCD",
       0},
      {"Left Right and Del edit inside",
       "ABCD",
       10,
       {key(F2), key(RIGHT), key(RIGHT), key(DELETE), key(LEFT), typed("x"), key(ENTER)},
       "AxBD",
       0},
      {"a long text scrolls and stays whole",
       "",
       30,
       {typed("abcdefghijklmnopqrstuvwxyz"), key(HOME), typed("0"), key(ENTER)},
       "0abcdefghijklmnopqrstuvwxyz",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc pc;
    start_demo(pc, MODE_EGA, "edit", {c.start, std::to_string(c.capacity)});
    // A case without steps stands for the click. Its expected text is set below instead of being
    // taken from the table.
    if (c.steps.empty()) {
      // The click puts the cursor before the B and ends the highlighting, so the x goes in between
      // A and B and the text is not replaced.
      click_cell(pc, 15, 33);  // on the B
      pc.type("x").key(ENTER);
    } else {
      run_steps(pc, c.steps);
    }
    const std::string output = demo_output(pc);
    const std::string expected = c.steps.empty() ? "AxBC" : c.text;
    EXPECT_TRUE(has(output, "text [" + expected + "]")) << output;
    EXPECT_TRUE(has(output, "beeps " + std::to_string(c.beeps))) << output;
  }
}

TEST(LineEditor, EndingKeysReturnAndRightClickCancels) {
  // Keys without a character are reported as 500 plus their scan code: F7 has 65 and gives 565, Up
  // has 72 and gives 572.
  for (auto [stroke, code] :
       {std::pair{F7, 565}, {F8, 566}, {alt_key('i'), 523}, {UP, 572}, {PAGE_DOWN, 581}}) {
    Pc pc;
    start_demo(pc, MODE_CGA, "edit", {"AB", "10"});
    pc.key(stroke);
    const std::string output = demo_output(pc);
    EXPECT_TRUE(has(output, "key " + std::to_string(code))) << output;
    EXPECT_TRUE(has(output, "text [AB]"));
  }
  Pc pc;
  start_demo(pc, MODE_CGA, "edit", {"AB", "10"});
  click_cell(pc, 3, 3, RIGHT_BUTTON);
  EXPECT_TRUE(has(demo_output(pc), "key 27"));
}

TEST(FilenamePrompt, CompletesRefusesAndInsists) {
  {
    Pc pc;
    start_demo(pc, MODE_EGA, "prompt");
    save_screenshot(pc, "prompt-16");
    EXPECT_TRUE(pc.shows("Filename:"));
    // The extension goes before the slash, and what follows the slash stays behind it. The result
    // is in capitals and has the directory in front.
    pc.type("foo/c2").key(ENTER);
    EXPECT_TRUE(has(demo_output(pc), "name [C:\\FOO.DCF/C2]"));
  }
  {
    Pc pc;
    start_demo(pc, MODE_CGA, "prompt");
    // The blank makes the name invalid. The prompt stays open after the message, and Esc then
    // returns an empty name, not the refused one.
    pc.type("a b").key(ENTER);
    EXPECT_TRUE(pc.shows("Invalid filename"));
    pc.key(ESC);
    const std::string output = demo_output(pc);
    EXPECT_TRUE(has(output, "key 27"));
    EXPECT_TRUE(has(output, "name []"));
  }
  {
    Pc pc;
    start_demo(pc, MODE_EGA, "prompt");
    pc.key(ENTER);
    EXPECT_TRUE(has(demo_output(pc), "name []"));  // an empty name is not completed
  }
  {
    Pc pc{{{"HERE.DCF", "x"}}};
    // With "exist" the prompt takes only the name of a file that is there. It completes the name
    // before looking, so "here" finds HERE.DCF.
    start_demo(pc, MODE_VGA, "prompt", {"exist"});
    pc.type("nothere").key(ENTER);
    EXPECT_TRUE(pc.shows("File not found"));
    pc.type("here").key(ENTER);
    EXPECT_TRUE(has(demo_output(pc), "name [C:\\HERE.DCF]"));
  }
  {
    Pc pc;
    start_demo(pc, MODE_EGA, "prompt");
    // The picked name gets the directory but keeps its own extension, and no Enter is needed after
    // it.
    pc.key(F3);  // the demo's picker answers PICKED.DAT
    EXPECT_TRUE(has(demo_output(pc), "name [C:\\PICKED.DAT]"));
  }
}
