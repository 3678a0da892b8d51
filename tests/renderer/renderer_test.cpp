// The renderer as the editor starts it: a render request and a work file in a scratch directory,
// MVIMAGE.PGM run on a screen without a window, and a stand-in editor that it hands back to.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/display/display_io.h"
#include "core/files/render_request.h"
#include "tests/driver/pc.h"
#include "tests/renderer/page_fixtures.h"
#include "tests/support/display_fixtures.h"
#include "tests/support/plot_records.h"
#include "tests/support/renderer_run.h"

namespace fs = std::filesystem;

namespace {

// The viewport and message box of a 640 x 480 editor screen.
RenderRequest windowed_request() {
  RenderRequest request;
  request.view = {0, 0, 639, 439};
  request.message = {0, 450, 639, 479};
  request.display_work_file = "MV_WORK0";
  request.plot_file = ".";
  request.output_name = "NONE";
  return request;
}

// The windowed request with every drawing operation also written to the plot file.
RenderRequest plotting_request(const std::string& plot_file) {
  RenderRequest request = windowed_request();
  request.plot_output = 1;
  request.plot_file = plot_file;
  return request;
}

RenderRequest full_screen_request(int font) {
  RenderRequest request = windowed_request();
  request.full_screen = 1;
  request.screen_font = font;
  return request;
}

// A scratch PC holding the request, the work file and the stand-in editor first on the path.
struct RendererPc {
  Pc pc;

  RendererPc(const RenderRequest& request, std::optional<std::string> work_file, int mode = 18)
      : pc{renderer_files({}, request, std::move(work_file), mode)} {
    put_graph_stand_in(pc, GRAPH_STAND_IN);
  }

  // Runs the renderer to its end; true when it handed back to the editor as it should.
  bool render(const std::vector<std::string>& arguments = {"MVTEMP.000"}) {
    pc.start("MVIMAGE.PGM", arguments);
    int code = pc.exit_code();
    std::optional<std::string> ran = pc.read_file("GRAPH.RAN");
    EXPECT_EQ(code, 0) << pc.output();
    EXPECT_EQ(ran.value_or("(not started)"), "GRAPH CONTINUE_GRAPH\n");
    return code == 0 && ran == "GRAPH CONTINUE_GRAPH\n";
  }

  void save(const std::string& name) {
    fs::create_directories(RENDERER_SCREENSHOTS);
    EXPECT_TRUE(pc.save_png(std::string(RENDERER_SCREENSHOTS) + "/" + name + ".png"));
  }
};

std::string page_bytes() { return write_display(page_display()); }

// The points of every moveto and lineto, in order.
std::vector<std::pair<int, int>> path_points(const std::vector<PlotRecord>& records) {
  std::vector<std::pair<int, int>> points;
  for (const PlotRecord& r : records) {
    if (r.opcode == 1 || r.opcode == 2) points.emplace_back(r.arguments[0], r.arguments[1]);
  }
  return points;
}

}  // namespace

// The page in every video mode and stroke font. A full-screen drawing sets the mode of the video
// settings and draws in a band across the screen.
TEST(RendererPage, DrawnInEveryModeAndFont) {
  struct Mode {
    int number;
    int width;
    int height;
    bool colour;
  };
  const Mode modes[] = {
      {6, 640, 200, false}, {8, 720, 348, false}, {15, 640, 350, false},
      {16, 640, 350, true}, {18, 640, 480, true},
  };
  for (const Mode& mode : modes) {
    for (int font = 0; font < 3; ++font) {
      SCOPED_TRACE("mode " + std::to_string(mode.number) + " font " + std::to_string(font));
      RendererPc renderer(full_screen_request(font), page_bytes(), mode.number);
      ASSERT_TRUE(renderer.render());
      renderer.save("page-mode" + std::to_string(mode.number) + "-font" + std::to_string(font));
      Pc& pc = renderer.pc;
      ASSERT_EQ(pc.screen().mode, mode.number);
      // The band: w = 0.89 (width - 1), from (width - w) / 2 to (width + w) / 2.
      double w = 0.89 * (mode.width - 1);
      int x1 = static_cast<int>((mode.width - w) * 0.5);
      int x2 = static_cast<int>((mode.width + w) * 0.5);
      int middle_y = mode.height / 2;
      EXPECT_EQ(pc.pixel(x1 - 1, middle_y), 0);  // outside the band
      EXPECT_EQ(pc.pixel(x2 + 1, middle_y), 0);
      if (mode.colour) {
        EXPECT_EQ(pc.pixel(x1 + 2, middle_y), 15);  // lighted bevel, left
        EXPECT_EQ(pc.pixel(x2 - 2, middle_y), 8);   // bevel in the edge colour, right
        EXPECT_EQ(pc.pixel(x1 + 20, middle_y), 7);  // the backdrop's face
      } else {
        EXPECT_NE(pc.pixel(x1 + 2, middle_y), 0);
        EXPECT_NE(pc.pixel(x1 + 20, middle_y), 0);
      }
    }
  }
}

// Single frame, arrow: the plot file against coordinates worked out by hand. Unzoomed, a device
// unit is a page unit; a local point (x, y) of an object at (X, Y) of size 18750 lies at
// (X + 18750 x, Y - 18750 y).
TEST(RendererPlotFile, RecordsMatchCoordinatesWorkedOutByHand) {
  DisplayFile display;
  display.objects = {frame_at(15000, 15500, 0.15, 0.08, BORDER_SINGLE, 4, -1, 10),
                     arrow_at(10000, 5000, 0.2, 2, 0)};
  RenderRequest request = plotting_request("PAGE.PLT");
  RendererPc renderer(request, write_display(display));
  ASSERT_TRUE(renderer.render());
  std::optional<std::string> plot = renderer.pc.read_file("PAGE.PLT");
  ASSERT_TRUE(plot.has_value());
  std::vector<PlotRecord> records = parse_plot_records(*plot);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().opcode, 0);  // the end record

  // The frame: begin, colour 4, width 10 x 0.0007 x 18750 = 131.25 device units, solid, cap 2,
  // join 0; the box begun at the middle of its top edge, (15000, 15500 - 1500).
  std::vector<std::pair<int, int>> points = path_points(records);
  const std::vector<std::pair<int, int>> frame = {
      {15000, 14000}, {17812, 14000}, {17812, 17000}, {12187, 17000}, {12187, 14000}};
  ASSERT_GE(points.size(), frame.size());
  EXPECT_EQ(std::vector(points.begin(), points.begin() + frame.size()), frame);
  auto first_of = [&](int opcode) {
    for (const PlotRecord& r : records) {
      if (r.opcode == opcode) return r.arguments.empty() ? 1000000 : r.arguments[0];
    }
    return -1;
  };
  EXPECT_EQ(first_of(7), 1000000);  // a begin record
  EXPECT_EQ(first_of(12), 4);
  EXPECT_EQ(first_of(8), 131);
  EXPECT_EQ(first_of(10), 2);

  // The arrow: head at local x -0.2 (page 6250), tail at 0.2 (13750); shaft half-width 0.001
  // (18.75), head half-width 0.015 (281.25) ending 0.02 (375) from the tip.
  const std::vector<std::pair<int, int>> arrow = {{13750, 5000}, {13750, 5018}, {6625, 5018},
                                                  {6625, 5281},  {6250, 5000},  {6625, 4718},
                                                  {6625, 4981},  {13750, 4981}};
  auto found = std::search(points.begin(), points.end(), arrow.begin(), arrow.end());
  EXPECT_NE(found, points.end()) << testing::PrintToString(points);
}

TEST(RendererPlotFile, FailedWriteSaysDiskFull) {
  RenderRequest request = plotting_request("Z:\\DEV\\FULL");
  RendererPc renderer(request, page_bytes());
  ASSERT_TRUE(renderer.render());
  EXPECT_TRUE(renderer.pc.shows("Error writing to disk - disk full")) << renderer.pc.screen_text();
}

// A work file cut inside its fourth object: the three objects before it are drawn, and the
// damage is told and stands.
TEST(RendererDamage, CutShortDrawsTheObjectsBeforeAndSaysCorrupted) {
  DisplayFile display;
  display.objects = {frame_at(5000, 5000, 0.05, 0.05, BORDER_SINGLE, 12),
                     frame_at(15000, 5000, 0.05, 0.05, BORDER_SINGLE, 12),
                     frame_at(25000, 5000, 0.05, 0.05, BORDER_SINGLE, 12),
                     frame_at(15000, 15000, 0.05, 0.05, BORDER_SINGLE, 12)};
  for (DisplayObject& object : display.objects) object.frame.frame_fill = 0x0C01;
  std::string bytes = write_display(display);
  bytes.resize(bytes.size() - 10);
  RendererPc renderer(windowed_request(), bytes);
  ASSERT_TRUE(renderer.render());
  renderer.save("damaged-work-file");
  Pc& pc = renderer.pc;
  EXPECT_TRUE(pc.shows("File MV_WORK0 corrupted")) << pc.screen_text();
  // 640 pixels for 30000 page units: the filled frames lie at x = 5000 ... 25000.
  for (int x : {107, 320, 533}) EXPECT_EQ(pc.pixel(x, 107), 12) << x;
  EXPECT_EQ(pc.pixel(320, 320), 0);  // the damaged object is not drawn
}

TEST(RendererDamage, UnknownKindStopsThereAndSaysCorrupted) {
  DisplayFile display;
  display.objects = {frame_at(5000, 5000, 0.05, 0.05, BORDER_SINGLE, 12),
                     frame_at(15000, 5000, 0.05, 0.05, BORDER_SINGLE, 12)};
  for (DisplayObject& object : display.objects) object.frame.frame_fill = 0x0C01;
  std::string bytes = write_display(display);
  std::string first;
  write_display_object(first, display.objects[0]);
  bytes[bytes.size() - first.size()] = 9;  // the second object's kind
  RendererPc renderer(windowed_request(), bytes);
  ASSERT_TRUE(renderer.render());
  EXPECT_TRUE(renderer.pc.shows("File MV_WORK0 corrupted"));
  EXPECT_EQ(renderer.pc.pixel(107, 107), 12);
  EXPECT_EQ(renderer.pc.pixel(320, 107), 0);
}

// In BIOS text, and with the colour interface in the status font on a grey box.
TEST(RendererDamage, MissingWorkFileSaysErrorOpening) {
  for (int colour_ui : {0, 1}) {
    SCOPED_TRACE("colour interface " + std::to_string(colour_ui));
    RenderRequest request = windowed_request();
    request.colour_ui = colour_ui;
    RendererPc renderer(request, std::nullopt);
    ASSERT_TRUE(renderer.render());
    renderer.save("error-opening-ui" + std::to_string(colour_ui));
    EXPECT_TRUE(renderer.pc.shows("Error opening MV_WORK0")) << renderer.pc.screen_text();
    EXPECT_EQ(renderer.pc.pixel(639, 479), colour_ui ? 7 : 0);  // the message box's corner
  }
}

TEST(RendererHandBack, WithoutARequestGoesStraightBack) {
  RendererPc renderer(windowed_request(), page_bytes());
  ASSERT_TRUE(renderer.render({}));
  EXPECT_EQ(renderer.pc.pixel(320, 240), 0);  // nothing drawn
  fs::remove(renderer.pc.path_of("MVTEMP.000"));
  fs::remove(renderer.pc.path_of("GRAPH.RAN"));
  ASSERT_TRUE(renderer.render());
  EXPECT_EQ(renderer.pc.pixel(320, 240), 0);
}

TEST(RendererHandBack, WithoutTheEditorSaysErrorReloading) {
  RendererPc renderer(windowed_request(), page_bytes());
  fs::remove(renderer.pc.path_of("GRAPH.PGM"));
  // The renderer runs from a folder of its own, so that no editor is found beside it either.
  fs::path alone = fs::path(renderer.pc.directory()).parent_path() / "alone";
  fs::create_directories(alone);
  fs::copy_file(pc_home_directory() + "/MVIMAGE.PGM", alone / "MVIMAGE.PGM");
  renderer.pc.start((alone / "MVIMAGE.PGM").string(), {"MVTEMP.000"});
  EXPECT_EQ(renderer.pc.exit_code(), 3);
  EXPECT_NE(renderer.pc.output().find("Error reloading GRAPH.PGM"), std::string::npos);
  EXPECT_EQ(renderer.pc.screen().mode, 3);  // back in text mode
}

// Memory that runs out ends the drawing with "Insufficient memory" standing and the editor back,
// never with a dead screen. The renderer runs with its address space held to 64 MiB: a page
// draws as usual, a work file of 52 MB cannot be held. (AddressSanitizer reserves far more
// address space than that, so the sanitizer build leaves this out.)
#if !defined(__SANITIZE_ADDRESS__)
TEST(RendererHandBack, MemoryThatRunsOutSaysSoAndHandsBack) {
  struct Case {
    std::string work_file;
    bool drawn;
  };
  const Case cases[] = {{page_bytes(), true}, {huge_display_bytes(page_display()), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work_file.size());
    RendererPc renderer(windowed_request(), c.work_file);
    std::string limited =
        "ulimit -v 65536 && exec '" + pc_home_directory() + "/MVIMAGE.PGM' MVTEMP.000";
    renderer.pc.start("/bin/sh", {"-c", limited});
    EXPECT_EQ(renderer.pc.exit_code(), 0) << renderer.pc.output();
    EXPECT_EQ(renderer.pc.read_file("GRAPH.RAN").value_or("(not started)"),
              "GRAPH CONTINUE_GRAPH\n");
    EXPECT_EQ(renderer.pc.shows("Insufficient memory"), !c.drawn) << renderer.pc.screen_text();
    EXPECT_EQ(renderer.pc.pixel(320, 220) != 0, c.drawn);  // the backdrop
  }
}
#endif

// One object over the picture on the screen: nothing is cleared and nothing else is drawn.
TEST(RendererSingleObject, DrawsOnlyThatObjectOverThePicture) {
  DisplayFile display;
  display.objects = {frame_at(5000, 5000, 0.05, 0.05, BORDER_SINGLE, 12),
                     frame_at(15000, 5000, 0.05, 0.05, BORDER_SINGLE, 12)};
  for (DisplayObject& object : display.objects) object.frame.frame_fill = 0x0C01;
  display.backdrop.backdrop_on = 1;
  RenderRequest request = windowed_request();
  request.single_object = 1;
  request.object_index = 1;
  RendererPc renderer(request, write_display(display));
  ScreenMemory& screen = renderer.pc.screen();
  std::fill(std::begin(screen.pixels), std::end(screen.pixels), 9);
  ASSERT_TRUE(renderer.render());
  EXPECT_EQ(renderer.pc.pixel(320, 107), 12);  // the object asked for
  EXPECT_EQ(renderer.pc.pixel(107, 107), 9);   // the one before it is not drawn
  EXPECT_EQ(renderer.pc.pixel(320, 300), 9);   // nor the backdrop, and nothing is cleared
}

// The backdrop alone goes under the picture: put back over it by exclusive or.
TEST(RendererSingleObject, BackdropAloneKeepsThePictureOverIt) {
  DisplayFile display;
  display.backdrop = {.backdrop_on = 1, .backdrop_colour = 3, .edge_type = EDGE_NONE};
  display.objects = {frame_at(15000, 5000, 0.05, 0.05, BORDER_SINGLE, 12)};
  RenderRequest request = windowed_request();
  request.single_object = 1;
  request.object_index = -1;
  RendererPc renderer(request, write_display(display));
  ScreenMemory& screen = renderer.pc.screen();
  screen.pixels[100 * screen.width + 100] = 8;  // a pixel of the picture
  ASSERT_TRUE(renderer.render());
  EXPECT_EQ(renderer.pc.pixel(100, 100), 8 ^ 3);
  EXPECT_EQ(renderer.pc.pixel(300, 300), 3);
  EXPECT_EQ(renderer.pc.pixel(320, 107), 3);  // the frame is read, not drawn
}

// Keys typed while the renderer draws are the editor's: they are in the keyboard buffer, in
// order, when it starts.
TEST(RendererKeys, KeysTypedDuringTheDrawingReachTheEditor) {
  RendererPc renderer(windowed_request(), page_bytes());
  ScreenMemory& screen = renderer.pc.screen();
  ASSERT_TRUE(screen_push_key(screen, {'x', 0x2D}));
  ASSERT_TRUE(screen_push_key(screen, {'y', 0x15}));
  ASSERT_TRUE(renderer.render());
  std::string typed;
  for (KeyStroke key; screen_pop_key(screen, key);) typed.push_back(static_cast<char>(key.ascii));
  EXPECT_EQ(typed, "xy");
}

// Esc abandons the drawing: the cleared view stays empty and the editor takes over.
TEST(RendererKeys, EscAbortsTheDrawing) {
  RendererPc renderer(windowed_request(), page_bytes());
  ScreenMemory& screen = renderer.pc.screen();
  std::fill(std::begin(screen.pixels), std::end(screen.pixels), 9);
  ASSERT_TRUE(screen_push_key(screen, {27, 0x01}));
  ASSERT_TRUE(renderer.render());
  EXPECT_EQ(renderer.pc.pixel(320, 200), 0);  // cleared, and no backdrop drawn
  EXPECT_EQ(renderer.pc.pixel(2, 200), 0);
}

// With no screen and no display at all, a request with plot output needs nothing but files: the
// renderer draws on a private screen, writes the plot file and hands back.
TEST(RendererWithoutWindow, PlotOutputNeedsNothingButFiles) {
  std::string pattern = (fs::temp_directory_path() / "renderer-alone-XXXXXX").string();
  fs::path folder = mkdtemp(pattern.data());
  RenderRequest request = full_screen_request(0);
  request.plot_output = 1;
  request.plot_file = "PAGE.PLT";
  auto write = [&](const std::string& name, const std::string& content) {
    std::ofstream(folder / name, std::ios::binary) << content;
  };
  write("MVTEMP.000", format_render_request(request).value_or(""));
  write("MV_WORK0", page_bytes());
  fs::copy_file(GRAPH_STAND_IN, folder / "GRAPH.PGM");

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "MERIDOVA_SCREEN_FD",
                             "MERIDOVA_SCREEN_NAME", "MERIDOVA_START_DIRECTORY"}) {
      unsetenv(name);
    }
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::string program = pc_home_directory() + "/MVIMAGE.PGM";
    execl(program.c_str(), "MVIMAGE.PGM", "MVTEMP.000", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream ran(folder / "GRAPH.RAN");
  std::string line;
  std::getline(ran, line);
  EXPECT_EQ(line, "GRAPH CONTINUE_GRAPH");
  std::ifstream plot_file(folder / "PAGE.PLT", std::ios::binary);
  std::string plot((std::istreambuf_iterator<char>(plot_file)), std::istreambuf_iterator<char>());
  std::vector<PlotRecord> records = parse_plot_records(plot);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().opcode, 0);
  EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                          [](const PlotRecord& r) { return r.opcode == 13; }));  // the backdrop
  fs::remove_all(folder);
}

// Numbers from a damaged or hostile file: not finite, huge, negative. Each object draws what it
// can and nothing hangs or crashes.
TEST(RendererDamage, WildNumbersDrawWithoutHarm) {
  const double wild[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300, 0.0};
  DisplayFile display;
  display.backdrop = {.backdrop_on = 1,
                      .backdrop_colour = 3,
                      .edge_colour = 5,
                      .edge_type = EDGE_RAISED,
                      .spare_1 = 0,
                      .spare_2 = 0,
                      .edge_width = -32768};
  for (double value : wild) {
    DisplayObject frame = frame_at(value, 10000, value, 0.1, BORDER_SHADOW, 4, -1, 32767);
    frame.placement.size_y = value;
    DisplayObject arrow = arrow_at(15000, 10000, 0.2, 14, 0);
    arrow.placement.matrix = {value, value, 0, 0, value, 0, 0, 0, value};
    arrow.arrow.tail_x = value;
    DisplayObject text = text_at(15000, value, {{"{H9{U{L{G#}}}}", 0, 3}}, BORDER_DOUBLE);
    text.placement.size_x = value;
    display.objects.insert(display.objects.end(), {frame, arrow, text});
  }
  display.objects.push_back(frame_at(15000, 5000, 0.05, 0.05, BORDER_SINGLE, 12));
  display.objects.back().frame.frame_fill = 0x0C01;
  RenderRequest request = plotting_request("WILD.PLT");
  RendererPc renderer(request, write_display(display));
  ASSERT_TRUE(renderer.render());
  renderer.save("wild-numbers");
  EXPECT_EQ(renderer.pc.pixel(320, 107), 12);  // the last object is still drawn
  std::optional<std::string> plot = renderer.pc.read_file("WILD.PLT");
  ASSERT_TRUE(plot.has_value());
  EXPECT_EQ(parse_plot_records(*plot).back().opcode, 0);
}

// A bevel wider than half the page would cross itself: it is kept to half the page, so the
// lighted top and left faces meet the shaded bottom and right ones on the diagonals.
TEST(RendererBackdrop, BevelIsKeptWithinThePage) {
  DisplayFile display;
  display.backdrop = {.backdrop_on = 1,
                      .backdrop_colour = 3,
                      .edge_colour = 5,
                      .edge_type = EDGE_LIGHTED,
                      .spare_1 = 0,
                      .spare_2 = 0,
                      .edge_width = 32767};
  RendererPc renderer(windowed_request(), write_display(display));
  ASSERT_TRUE(renderer.render());
  renderer.save("widest-bevel");
  Pc& pc = renderer.pc;
  EXPECT_EQ(pc.pixel(320, 5), 15);
  EXPECT_EQ(pc.pixel(5, 220), 15);
  EXPECT_EQ(pc.pixel(320, 434), 5);
  EXPECT_EQ(pc.pixel(634, 220), 5);
}

// The three frame types, each at (15000, 15500) with corners (-0.15, -0.08) and (0.15, 0.08): a
// double frame's second outline lies 0.01 outside, a shadow 0.01 right and down. Every box path
// begins at the middle of its first edge.
TEST(RendererPlotFile, FrameTypesAsWorkedOutByHand) {
  using Points = std::vector<std::pair<int, int>>;
  const Points box = {
      {15000, 14000}, {17812, 14000}, {17812, 17000}, {12187, 17000}, {12187, 14000}};
  const Points outside = {
      {15000, 13812}, {18000, 13812}, {18000, 17187}, {12000, 17187}, {12000, 13812}};
  const Points shadow = {
      {12375, 15687}, {12375, 17187}, {18000, 17187}, {18000, 14187}, {12375, 14187}};
  struct Case {
    int frame_type;
    std::vector<Points> paths;
  };
  const Case cases[] = {
      {BORDER_SINGLE, {box}},
      {BORDER_DOUBLE, {outside, box}},
      {BORDER_SHADOW, {shadow, box}},
      {BORDER_NONE, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frame type " + std::to_string(c.frame_type));
    DisplayFile display;
    display.objects = {frame_at(15000, 15500, 0.15, 0.08, c.frame_type, 4)};
    RenderRequest request = plotting_request("FRAME.PLT");
    RendererPc renderer(request, write_display(display));
    ASSERT_TRUE(renderer.render());
    Points expected;
    for (const Points& path : c.paths) expected.insert(expected.end(), path.begin(), path.end());
    EXPECT_EQ(path_points(parse_plot_records(renderer.pc.read_file("FRAME.PLT").value_or(""))),
              expected);
  }
}

// A raised backdrop zoomed in twice at (1000, 500). The view, 639 by 439 pixels at an aspect of
// 1.37 / (480 / 350), covers 15000 by 10294.4 page units; in device units that is 0..30000 by
// 0..20588. The bevel of 100 tenths of a point is 3000 / 7.2 / 2 page units, 416 device units.
TEST(RendererPlotFile, ZoomedBackdropAsWorkedOutByHand) {
  DisplayFile display;
  display.backdrop = {.backdrop_on = 1,
                      .backdrop_colour = 3,
                      .edge_colour = 5,
                      .edge_type = EDGE_RAISED,
                      .spare_1 = 0,
                      .spare_2 = 0,
                      .edge_width = 100};
  RenderRequest request = plotting_request("BACK.PLT");
  request.zoom = {.x_scale = 2, .y_scale = 2, .x_offset = 1000, .y_offset = 500};
  RendererPc renderer(request, write_display(display));
  ASSERT_TRUE(renderer.render());
  std::vector<PlotRecord> records =
      parse_plot_records(renderer.pc.read_file("BACK.PLT").value_or(""));
  const std::vector<std::pair<int, int>> expected = {
      // the face
      {416, 416},
      {29583, 416},
      {29583, 20172},
      {416, 20172},
      // the top and left bevel, and the line out of its corner
      {0, 0},
      {30000, 0},
      {29583, 416},
      {416, 416},
      {416, 20172},
      {0, 20588},
      {0, 0},
      {416, 416},
      // the bottom and right bevel, and the line out of its corner
      {30000, 20588},
      {30000, 0},
      {29583, 416},
      {29583, 20172},
      {416, 20172},
      {0, 20588},
      {30000, 20588},
      {29583, 20172}};
  EXPECT_EQ(path_points(records), expected);
  std::vector<int> colours;
  for (const PlotRecord& r : records) {
    if (r.opcode == 12) colours.push_back(r.arguments[0]);
  }
  EXPECT_EQ(colours, (std::vector<int>{3, 5, 0, 5, 0}));
  EXPECT_EQ(std::count_if(records.begin(), records.end(),
                          [](const PlotRecord& r) { return r.opcode == 13; }),
            1);  // the face is the backdrop's fill; the bevels are ordinary fills
}

// Progress shows while the drawing runs and is gone when it ends without an error.
TEST(RendererStatus, StatusBoxIsEmptyAfterAPassWithoutErrors) {
  for (int colour_ui : {0, 1}) {
    RenderRequest request = windowed_request();
    request.colour_ui = colour_ui;
    RendererPc renderer(request, page_bytes());
    ASSERT_TRUE(renderer.render());
    EXPECT_FALSE(renderer.pc.shows("Drawing")) << renderer.pc.screen_text();
    EXPECT_EQ(renderer.pc.pixel(320, 470), colour_ui ? 7 : 0);
  }
}

// Ctrl-Break during a long drawing abandons it and hands back to the editor at once.
TEST(RendererHandBack, CtrlBreakDuringTheDrawingHandsBack) {
  DisplayFile display;
  std::vector<FixtureLine> lines(10, FixtureLine{std::string(80, 'W'), 0, 15});
  for (int i = 0; i < 400; ++i) display.objects.push_back(text_at(10000, 8000, lines));
  display.objects.push_back(frame_at(25000, 18000, 0.05, 0.05, BORDER_SINGLE, 12));
  display.objects.back().frame.frame_fill = 0x0C01;
  RendererPc renderer(windowed_request(), write_display(display));
  ScreenMemory& screen = renderer.pc.screen();
  uint32_t before = screen.frame.load();
  std::atomic<bool> done{false};
  std::thread breaker([&screen, &done, before] {
    // Once the drawing has begun, as the window's close button would, and again until it is
    // seen: a request made before the program's first console call counts as its predecessor's.
    while (screen.frame.load() == before && !done) std::this_thread::yield();
    while (!done) {
      screen.break_requests.fetch_add(1);
      screen_signal_input(screen);
      std::this_thread::yield();
    }
  });
  bool handed_back = renderer.render();
  done = true;
  breaker.join();
  ASSERT_TRUE(handed_back);
  EXPECT_EQ(renderer.pc.pixel(533, 384), 0);  // the last object was never reached
}

// A graph's legend: a line per described curve in the legend colour, in its box. A legend colour
// of 0, or a pie graph, shows none.
TEST(RendererLegend, DrawnUnlessItsColourIsZeroOrTheGraphIsAPie) {
  struct Case {
    int16_t graph_type;
    int legend_colour;
    bool shown;
  };
  const Case cases[] = {
      {GRAPH_XY, 14, true}, {GRAPH_COLUMN, 14, true}, {GRAPH_XY, 0, false}, {GRAPH_PIE, 14, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.graph_type) + " colour " +
                 std::to_string(c.legend_colour));
    DisplayObject graph;
    graph.kind = OBJECT_GRAPH;
    graph.placement = placed_at(15000, 10000);
    graph.graph.header.graph_type = c.graph_type;
    graph.graph.header.legend_style = encode_width_colour(0.002, c.legend_colour);
    graph.graph.legend_placement = placed_at(15000, 10000);
    for (const char* text : {"Alpha", "", "Gamma"}) {
      CurveRecord curve;
      curve.legend_text = text;
      curve.primary_colour = 10;
      graph.graph.curves.push_back(curve);
    }
    DisplayFile display;
    display.objects = {graph};
    RendererPc renderer(windowed_request(), write_display(display));
    ASSERT_TRUE(renderer.render());
    renderer.save("legend-type" + std::to_string(c.graph_type) + "-colour" +
                  std::to_string(c.legend_colour));
    int legend_pixels = 0;
    for (int y = 0; y < 440; ++y) {
      for (int x = 0; x < 640; ++x) legend_pixels += renderer.pc.pixel(x, y) == 14;
    }
    EXPECT_EQ(legend_pixels > 0, c.shown) << legend_pixels;
  }
}

// A plot file that cannot be made: nothing is drawn, the message stands, the editor takes over.
TEST(RendererPlotFile, OneThatCannotBeCreatedDrawsNothing) {
  RenderRequest request = plotting_request("NOWHERE\\PAGE.PLT");
  RendererPc renderer(request, page_bytes());
  ASSERT_TRUE(renderer.render());
  EXPECT_TRUE(renderer.pc.shows("Error opening NOWHERE\\PAGE.PLT")) << renderer.pc.screen_text();
  EXPECT_EQ(renderer.pc.pixel(320, 220), 0);  // no backdrop
}

// A line sample shows the curve's symbol; a dot with its value writes 123 beside it: three
// glyphs stroked in the curve's colour besides the dot's outline, where a 0 would be one.
TEST(RendererLegend, DotWithValueSampleWrites123) {
  DisplayObject graph;
  graph.kind = OBJECT_GRAPH;
  graph.placement = placed_at(15000, 10000);
  graph.graph.header.legend_style = encode_width_colour(0.002, 14);
  graph.graph.legend_placement = placed_at(15000, 10000);
  CurveRecord curve;
  curve.legend_text = "Dots";
  curve.primary_colour = 12;
  curve.curve_line_texture = 0;  // no line: only the symbol and its value are in colour 12
  curve.symbol_type = 15;
  curve.symbol_size = 0.02;
  graph.graph.curves.push_back(curve);
  DisplayFile display;
  display.objects = {graph};
  RenderRequest request = plotting_request("LEGEND.PLT");
  RendererPc renderer(request, write_display(display));
  ASSERT_TRUE(renderer.render());
  renderer.save("legend-dot-with-value");
  std::optional<std::string> plot = renderer.pc.read_file("LEGEND.PLT");
  ASSERT_TRUE(plot.has_value());
  int strokes_in_curve_colour = 0;
  for (const PlotPath& path : plot_paths(parse_plot_records(*plot))) {
    strokes_in_curve_colour += path.colour == 12 && !path.filled;
  }
  EXPECT_EQ(strokes_in_curve_colour, 4);
}
