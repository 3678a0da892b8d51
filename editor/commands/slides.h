// Slides and reels: a slide is a capture of the editor's view in sixteen bands, each packed
// with a run-length code, in a slide file (.SCF); a reel is a text list of up to 100 slide
// names with a pause each (.RCF), shown one slide after another on the whole screen. The view
// is captured into MVSLIDE.XX before a show and put back afterwards, so the display need not
// be drawn again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/editor.h"

// SLIDES menu loop: Continue, Load, Make, Reel.
void slides_command(Editor& editor);

inline constexpr int SLIDE_VERSION = 330;
inline constexpr int SLIDE_VERSION_OLD = 300;  // four bands and no band count
inline constexpr int SLIDE_BANDS = 16;
inline constexpr const char* VIEW_SAVE_FILE = "MVSLIDE.XX";

// One band: where its top-left pixel goes, the size of its image (get-image layout, header
// included) and the packed bytes.
struct SlideBand {
  int x = 0;
  int y = 0;
  int image_size = 0;
  std::vector<uint8_t> packed;
};

struct Slide {
  int version = SLIDE_VERSION;
  int video_mode = 0;
  std::vector<SlideBand> bands;
};

// The run-length code: records of a two-byte count (high byte first, its top bit set for a
// run) followed by one byte for a run or the count's bytes for a literal. Runs of two or more
// equal bytes become run records; a literal reaches up to and including the first byte of the
// next equal pair, as stored slides have always been packed.
std::vector<uint8_t> run_length_code(std::span<const uint8_t> data);
// A band's stored form: its run-length code, or, when that would reach the image's own size,
// the image whole as literal records, whichever is shorter.
std::vector<uint8_t> pack_band(std::span<const uint8_t> image);
// The image of the code, or nothing when the code is damaged or does not give exactly
// image_size bytes.
std::optional<std::vector<uint8_t>> unpack_band(std::span<const uint8_t> packed, size_t image_size);

enum SlideReadError : int {
  SLIDE_READ_OK = 0,
  SLIDE_ILLEGAL_FORMAT = 1,     // "Illegal file format (%s)"
  SLIDE_INCOMPATIBLE_MODE = 2,  // "%s has incompatible video mode"
  SLIDE_CORRUPTED = 3,          // cut short, or a band count or size out of range
};

struct SlideParse {
  SlideReadError error = SLIDE_READ_OK;
  Slide slide;
};

// Nothing when a band's sizes do not fit the file's 16-bit words.
std::optional<std::string> format_slide_file(const Slide& slide);
// The slide of these bytes, for a screen in video_mode. Every band is checked to unpack into a
// whole image of its size, so a slide that reads can be drawn.
SlideParse parse_slide_file(std::string_view bytes, int video_mode);

// The view rectangle (pixels, edges included) in sixteen bands, each from one below the last;
// no bands when a band's image would not fit the file's 16-bit sizes.
Slide capture_screen_bands(int video_mode, const PixelRect& rect);
// Puts every band on the screen as it was (pset), the mouse cursor hidden meanwhile: centred on
// the whole screen (a view shown alone), or at the stored positions.
void draw_slide_bands(EditorUi& ui, const Slide& slide, bool centred);

inline constexpr int REEL_SLOTS = 100;
inline constexpr int PAUSE_FOR_KEY = -1;

struct Reel {
  std::array<std::string, REEL_SLOTS> names;  // empty: a free slot
  std::array<int, REEL_SLOTS> pauses{};       // seconds; PAUSE_FOR_KEY waits for a key
};

// The reel's text: an entry count, then per entry its slot, the slide name, the pause and two
// integers passed over. Entries whose slot lies outside 0..99 are passed over; reading stops at
// the first damaged entry, keeping those before it; a pause below -1 waits for a key.
Reel parse_reel_text(std::string_view text);
std::string format_reel_text(const Reel& reel);
// One more than the last slot with a name.
int reel_length(const Reel& reel);
