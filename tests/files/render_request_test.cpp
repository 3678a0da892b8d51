// MVTEMP.000: written as the editor writes it, read back by the renderer, the editor and the
// message-line tool, and read safely however it is damaged.
#include <gtest/gtest.h>

#include <cmath>

#include "core/files/render_request.h"
#include "tests/files/scratch.h"

namespace {

// The starting point of the writing tests, which change single fields of it. What is not set here
// keeps its initial value and is still written out.
RenderRequest redraw_request() {
  RenderRequest request;
  request.colour_ui = 1;
  request.view = {10, 20, 629, 400};
  request.message = {8, 440, 631, 458};
  request.display_work_file = "MV_WORK1";
  request.mouse_present = 1;
  request.screen_font = 2;
  request.plot_font = 1;
  return request;
}

}  // namespace

TEST(RenderRequest, UnzoomedRedrawIsWrittenInTheEditorsLayout) {
  // The request goes into the current directory, so the scratch directory has to exist before the
  // write.
  ScratchDirectory scratch;
  ASSERT_TRUE(write_render_request(redraw_request()));
  // The comparison is byte for byte, including the leading blanks and the CR LF ends. The last
  // line holds the zoom as x scale, y scale, x offset and y offset, then mouse 1, screen font 2
  // and plot font 1; the number just before NONE counts the re-entry lines.
  EXPECT_EQ(scratch.read("MVTEMP.000"),
            " 1 10 20 629 400 8 440 631 458\r\n"
            " MV_WORK1 0 0 0 .\r\n"
            " 1.000000E+00 1.000000E+00 0.000000E+00 0.000000E+00 1 2 1 0 0 NONE\r\n");
}

// One file is read with three sets of items. An item outside a reader's set is passed over and its
// field keeps its initial value, so the items behind it still land in the right fields.
TEST(RenderRequest, EachReaderTakesItsItems) {
  ScratchDirectory scratch;
  RenderRequest written = redraw_request();
  written.object_index = -1;
  written.single_object = 1;
  written.full_screen = 1;
  written.zoom = {2.5, 4, -100, 250.5};
  written.plot_file = "OUT.PLT";
  written.reentry_lines = {"Change", "Graph", "Formula"};
  ASSERT_TRUE(write_render_request(written));

  std::optional<RenderRequest> renderer = read_render_request("MVTEMP.000", RENDERER_READS);
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->view.x2, 629);
  EXPECT_EQ(renderer->display_work_file, "MV_WORK1");
  EXPECT_EQ(renderer->object_index, -1);
  EXPECT_EQ(renderer->single_object, 1);
  EXPECT_EQ(renderer->plot_file, "OUT.PLT");
  // 2.5 and 250.5 are exact in binary and within the six decimals written, so the doubles can be
  // compared for equality.
  EXPECT_EQ(renderer->zoom.x_scale, 2.5);
  EXPECT_EQ(renderer->zoom.y_offset, 250.5);
  EXPECT_EQ(renderer->screen_font, 2);
  EXPECT_EQ(renderer->full_screen, 1);
  EXPECT_TRUE(renderer->reentry_lines.empty());  // the renderer does not read them
  EXPECT_TRUE(renderer->output_name.empty());

  std::optional<RenderRequest> editor = read_render_request("MVTEMP.000", EDITOR_READS);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->plot_file, "OUT.PLT");
  EXPECT_EQ(editor->mouse_present, 1);
  // An output name left empty is written as the word NONE, since an empty word would be lost
  // between blanks. The editor gets that word back as text.
  EXPECT_EQ(editor->output_name, "NONE");
  EXPECT_EQ(editor->reentry_lines, (std::vector<std::string>{"Change", "Graph", "Formula"}));
  EXPECT_EQ(editor->screen_font, 0);  // passed over as a word

  // A request for a full-screen drawing still names the editor's message box.
  std::optional<RenderRequest> tool = read_render_request("MVTEMP.000", MESSAGE_TOOL_READS);
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->colour_ui, 1);
  EXPECT_EQ(tool->message.x1, 8);
  EXPECT_EQ(tool->message.y2, 458);
  EXPECT_EQ(tool->mouse_present, 1);
  EXPECT_EQ(tool->full_screen, 0);  // not read

  EXPECT_EQ(read_render_request("NOSUCH.000", RENDERER_READS), std::nullopt);
}

TEST(RenderRequest, DamagedRequestsNeverOverrunOrDivideByZero) {
  std::string long_word(200, 'W');
  RenderRequest many =
      parse_render_request(" 1 0 0 639 479 0 460 639 479\n " + long_word +
                               " 0 0 0 .\n 0 nan 1e999 inf 1 0 1 0 7 NONE\nA\nB\nC\nD\nE\nF\nG\n",
                           EDITOR_READS);
  EXPECT_EQ(many.reentry_lines, (std::vector<std::string>{"A", "B", "C"}));  // count 7 held to 3

  RenderRequest renderer = parse_render_request(
      " 1 0 0 639 479 0 460 639 479\n " + long_word + " 0 0 0 .\n 0 nan 1e999 inf 1 0 1 0 7 NONE\n",
      RENDERER_READS);
  // The word is cut to the limit but all 200 characters are consumed; otherwise the leftover would
  // be read as the next number.
  EXPECT_EQ(renderer.display_work_file, std::string(MAX_REQUEST_WORD, 'W'));
  // A scale that cannot be used becomes 1 and an offset becomes 0, which are the values of an
  // unzoomed drawing.
  EXPECT_EQ(renderer.zoom.x_scale, 1);   // zero scale
  EXPECT_EQ(renderer.zoom.y_scale, 1);   // not a number
  EXPECT_EQ(renderer.zoom.x_offset, 0);  // overflowed to infinity
  EXPECT_EQ(renderer.zoom.y_offset, 0);
  EXPECT_EQ(renderer.plot_font, 1);  // the items after the damage still read

  // The whole request stands on one line here, as line ends separate items just like blanks. With
  // a count of -5 the word Change after NONE is not taken.
  RenderRequest negative = parse_render_request(
      " 0 0 0 1 1 0 0 1 1 W 0 0 0 . 1 1 0 0 0 0 0 0 -5 NONE Change\n", EDITOR_READS);
  EXPECT_TRUE(negative.reentry_lines.empty());

  // Fewer items than asked for: the rest keep their initial values.
  RenderRequest short_request =
      parse_render_request(" 1 5 6 7 8 9 10 11 12 MV_WORK0 3", RENDERER_READS);
  EXPECT_EQ(short_request.object_index, 3);
  EXPECT_EQ(short_request.single_object, 0);
  EXPECT_EQ(short_request.zoom.x_scale, 1);
  EXPECT_EQ(short_request.zoom.y_scale, 1);

  // A word where a number belongs ends the reading there.
  RenderRequest stopped = parse_render_request(" 1 2 x 4 5 6 7 8 9 W 0 0 0 .", RENDERER_READS);
  // The 1 goes to colour_ui and the 2 to x1; the x fails at y1, so neither the 4 nor the W further
  // on is stored.
  EXPECT_EQ(stopped.view.x1, 2);
  EXPECT_EQ(stopped.view.y1, 0);
  EXPECT_EQ(stopped.display_work_file, "");

  // Numbers are held to the 16-bit range instead of wrapping: cut to its low 16 bits, 99999999
  // would come out as -7937.
  RenderRequest huge = parse_render_request(" 99999999 -99999999", RENDERER_READS);
  EXPECT_EQ(huge.colour_ui, 32767);
  EXPECT_EQ(huge.view.x1, -32768);
}

TEST(RenderRequest, AHugeFileIsReadOnlyAsFarAsARequestGoes) {
  ScratchDirectory scratch;
  // The word is 1048576 characters long. The three 1s behind it lie past the reading limit, so
  // they must not show up in the result, unlike the items after the 200-character word above.
  scratch.write("MVTEMP.000", " 1 2 3 4 5 6 7 8 9 " + std::string(1 << 20, 'W') + " 1 1 1 .");
  std::optional<RenderRequest> request = read_render_request("MVTEMP.000", RENDERER_READS);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->message.y2, 9);
  EXPECT_EQ(request->display_work_file.size(), static_cast<size_t>(MAX_REQUEST_WORD));
  EXPECT_EQ(request->single_object, 0);  // beyond what is read
}

TEST(RenderRequest, WordsThatWouldBeMisreadAreRefused) {
  ScratchDirectory scratch;
  RenderRequest request = redraw_request();
  // Items are separated by blanks, so this name would come back as two words and shift each item
  // after it.
  request.plot_file = "MY PLOT";
  EXPECT_FALSE(write_render_request(request));

  request = redraw_request();
  // Readers take at most three re-entry lines, so a fourth is refused at writing instead of being
  // dropped at reading.
  request.reentry_lines = {"Change", "Graph", "Formula", "More"};
  EXPECT_FALSE(format_render_request(request));

  request = redraw_request();
  // 79 characters is the longest word accepted.
  request.output_name = std::string(80, 'N');
  EXPECT_FALSE(format_render_request(request));
  request.output_name = std::string(79, 'N');
  EXPECT_TRUE(format_render_request(request));

  request = redraw_request();
  // An empty work file name would leave only blanks, and the 0 after it would be read as the name.
  request.display_work_file.clear();
  EXPECT_FALSE(format_render_request(request));
  // The one call above that would have written the file was refused, and it must not leave even an
  // empty one.
  EXPECT_FALSE(std::filesystem::exists(scratch.host / "MVTEMP.000"));
}

TEST(RenderRequest, AFailedWriteSaysSoAndLeavesThePreviousRequest) {
  ScratchDirectory scratch;
  scratch.write("MVTEMP.000", "previous");
  // Starts as true so that the false expected below can only come from the call.
  bool written = true;
  {
    // The limit of 4 bytes applies to the whole process, so the old file is written before it and
    // the inner block lifts it before the checks.
    FullDisk full;
    written = write_render_request(redraw_request());
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(scratch.read("MVTEMP.000"), "previous");
}
