// Converts a button picture from its text pixel art into the .RES layout: the picture's height,
// width and image size as little-endian words, then the released and the pressed image, each in
// the graphics library's get-image layout for the 16-colour modes (width and height words, then
// row by row the four bit planes, plane 0 first, leftmost pixel in the top bit).
//
// The art: comment lines start with '#', then "picture <width> <height>", then one line a row,
// one character a pixel. '.' is the button face; the other characters are colours (below). The
// pressed image is made from the released one: it is put over the dark face of a pressed button
// by OR, so the face becomes 0, black becomes 7 (showing white), and the picture moves one pixel
// right and down, as if pushed in.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int FACE = 7;

struct ColourKey {
  char symbol;
  int colour;
};

constexpr ColourKey COLOUR_KEYS[] = {
    {'.', FACE}, {'#', 0},  {'B', 1},  {'G', 2},  {'C', 3},  {'R', 4},
    {'M', 5},    {'Y', 6},  {'l', 7},  {'d', 8},  {'b', 9},  {'g', 10},
    {'c', 11},   {'r', 12}, {'m', 13}, {'y', 14}, {'w', 15},
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;  // row-major colours
};

std::optional<int> colour_of(char symbol) {
  for (const ColourKey& key : COLOUR_KEYS) {
    if (key.symbol == symbol) return key.colour;
  }
  return std::nullopt;
}

std::optional<Picture> read_art(const char* path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open";
    return std::nullopt;
  }
  Picture picture;
  std::string line;
  bool sized = false;
  int row = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!sized) {
      std::istringstream words(line);
      std::string keyword;
      if (!(words >> keyword >> picture.width >> picture.height) || keyword != "picture" ||
          picture.width <= 0 || picture.height <= 0 || picture.width > 640 ||
          picture.height > 480) {
        error = "the first line must be: picture <width> <height>";
        return std::nullopt;
      }
      picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, FACE);
      sized = true;
      continue;
    }
    if (row >= picture.height || static_cast<int>(line.size()) != picture.width) {
      error = "row " + std::to_string(row + 1) + " does not fit the size";
      return std::nullopt;
    }
    for (int x = 0; x < picture.width; ++x) {
      const auto colour = colour_of(line[x]);
      if (!colour) {
        error = std::string("unknown colour '") + line[x] + "' in row " + std::to_string(row + 1);
        return std::nullopt;
      }
      picture.pixels[static_cast<size_t>(row) * picture.width + x] = *colour;
    }
    ++row;
  }
  if (!sized || row != picture.height) {
    error = "fewer rows than the size says";
    return std::nullopt;
  }
  return picture;
}

Picture pressed_of(const Picture& released) {
  Picture pressed = released;
  for (int y = 0; y < pressed.height; ++y) {
    for (int x = 0; x < pressed.width; ++x) {
      int colour = FACE;
      if (x > 0 && y > 0)
        colour = released.pixels[static_cast<size_t>(y - 1) * released.width + x - 1];
      if (colour == FACE) {
        colour = 0;
      } else if (colour == 0) {
        colour = 7;
      }
      pressed.pixels[static_cast<size_t>(y) * pressed.width + x] = colour;
    }
  }
  return pressed;
}

void put_word(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

std::vector<uint8_t> image_of(const Picture& picture) {
  std::vector<uint8_t> image;
  put_word(image, picture.width);
  put_word(image, picture.height);
  const int row_bytes = (picture.width + 7) / 8;
  for (int y = 0; y < picture.height; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      std::vector<uint8_t> bits(row_bytes, 0);
      for (int x = 0; x < picture.width; ++x) {
        if ((picture.pixels[static_cast<size_t>(y) * picture.width + x] >> plane) & 1) {
          bits[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
      }
      image.insert(image.end(), bits.begin(), bits.end());
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: convert_button_picture <art.txt> <OUT.RES>\n";
    return 2;
  }
  std::string error;
  const auto picture = read_art(argv[1], error);
  if (!picture) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  const std::vector<uint8_t> released = image_of(*picture);
  const std::vector<uint8_t> pressed = image_of(pressed_of(*picture));
  std::vector<uint8_t> file;
  put_word(file, picture->height);
  put_word(file, picture->width);
  put_word(file, static_cast<int>(released.size()));
  file.insert(file.end(), released.begin(), released.end());
  file.insert(file.end(), pressed.begin(), pressed.end());

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot write\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
