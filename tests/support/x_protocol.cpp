/*
 * Speaks just enough of the X protocol to send a close message and to bind a keysym. Each public
 * function opens its own connection, checks that setup succeeded, builds requests byte by byte and
 * ends with a round trip before the destructor closes the socket. Requests go out one at a time
 * and their replies are read in that order, so one that has a reply must have it read before the
 * next is sent.
 */
#include "tests/support/x_protocol.h"

#include <unistd.h>

#include <optional>
#include <vector>

#include "tests/support/x_server.h"

namespace {

void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

uint32_t get32(const std::vector<uint8_t>& in, size_t at) {
  // The top byte is cast first, since as an int a value of 128 or more would be shifted into the
  // sign bit.
  return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

// A connection that has been set up, least significant byte first.
struct XConnection {
  int fd = -1;
  uint8_t min_keycode = 0;
  uint8_t max_keycode = 0;

  explicit XConnection(const std::string& display) : fd(connect_x_socket(display)) {
    // The 'l' announces least significant byte first, which put16, put32 and get32 depend on.
    std::vector<uint8_t> setup{'l', 0};
    put16(setup, 11);  // protocol 11.0, no authorization
    // Minor version 0, two authorization lengths of 0, and padding.
    for (int i = 0; i < 4; ++i) put16(setup, 0);
    std::vector<uint8_t> reply;
    if (fd < 0 || !send_bytes(setup) || !receive(reply, 8) || reply[0] != 1) {
      close_now();
      return;
    }
    // The first 8 bytes give the length of the rest in units of 4 bytes. At least 28 are needed
    // because the keycode range sits at offsets 26 and 27 of that rest.
    const size_t more = (reply[6] | reply[7] << 8) * 4u;
    if (more < 28 || !receive(reply, more)) {
      close_now();
      return;
    }
    min_keycode = reply[26];
    max_keycode = reply[27];
  }
  ~XConnection() { close_now(); }
  // A copy would close the same descriptor a second time.
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  bool ready() const { return fd >= 0; }

  void close_now() {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  bool send_bytes(const std::vector<uint8_t>& bytes) const {
    return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  bool receive(std::vector<uint8_t>& bytes, size_t count) const {
    bytes.resize(count);
    size_t got = 0;
    while (got < count) {
      // A socket may hand over fewer bytes than asked for, so reading goes on until the count is
      // reached.
      const ssize_t n = read(fd, bytes.data() + got, count - got);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

  // The reply to the last request, whole; events sent to every client (a mapping change is
  // told to all of them) are passed over. Nothing when the request failed.
  std::optional<std::vector<uint8_t>> reply() const {
    std::vector<uint8_t> packet;
    while (receive(packet, 32)) {
      if (packet[0] == 0) return std::nullopt;  // an error
      if (packet[0] != 1) continue;             // an event
      std::vector<uint8_t> rest;
      if (!receive(rest, get32(packet, 4) * 4u)) return std::nullopt;
      packet.insert(packet.end(), rest.begin(), rest.end());
      return packet;
    }
    return std::nullopt;
  }

  // A round trip: the server has dealt with every request sent before.
  bool sync() const {
    // Chosen because it has a reply and changes nothing. If an earlier request without a reply
    // failed, its error arrives first and this returns false.
    std::vector<uint8_t> focus{43, 0};  // GetInputFocus
    put16(focus, 1);
    return send_bytes(focus) && reply().has_value();
  }

  std::optional<uint32_t> intern_atom(const std::string& name) const {
    std::vector<uint8_t> request{16, 0};
    // Names are padded to a multiple of 4 bytes: 13 characters take 16, making a request of 2 + 4
    // = 6 units.
    const size_t padded = (name.size() + 3) / 4 * 4;
    put16(request, static_cast<uint32_t>(2 + padded / 4));
    put16(request, static_cast<uint32_t>(name.size()));
    put16(request, 0);
    request.insert(request.end(), name.begin(), name.end());
    request.resize(8 + padded, 0);
    if (!send_bytes(request)) return std::nullopt;
    const auto answer = reply();
    if (!answer) return std::nullopt;
    return get32(*answer, 8);
  }
};

}  // namespace

bool send_close_request(const std::string& display, uint32_t window) {
  XConnection x(display);
  if (!x.ready()) return false;
  const auto protocols = x.intern_atom("WM_PROTOCOLS");
  const auto delete_window = x.intern_atom("WM_DELETE_WINDOW");
  if (!protocols || !delete_window) return false;
  std::vector<uint8_t> event{33, 32, 0, 0};  // ClientMessage, format 32
  put32(event, window);
  put32(event, *protocols);
  put32(event, *delete_window);
  // An event is exactly 32 bytes; the unused data stays zero.
  event.resize(32, 0);
  std::vector<uint8_t> request{25, 0};  // SendEvent, not propagated
  // The length in 4-byte units: 12 bytes of request and 32 of event make 44, or 11 units.
  put16(request, 11);
  put32(request, window);
  put32(request, 0);  // no mask: to the window's own client
  request.insert(request.end(), event.begin(), event.end());
  // The server has dealt with the event before the socket closes.
  return x.send_bytes(request) && x.sync();
}

bool map_spare_keycode(const std::string& display, uint32_t keysym) {
  XConnection x(display);
  if (!x.ready() || x.max_keycode < x.min_keycode) return false;
  // Both ends count: keycodes 8 to 255 are 248.
  const unsigned count = x.max_keycode - x.min_keycode + 1u;
  std::vector<uint8_t> request{101, 0};  // GetKeyboardMapping
  put16(request, 2);
  request.push_back(x.min_keycode);
  request.push_back(static_cast<uint8_t>(count));
  put16(request, 0);
  if (!x.send_bytes(request)) return false;
  const auto mapping = x.reply();
  if (!mapping) return false;
  const unsigned per_keycode = (*mapping)[1];
  // Checked before symbol() indexes the reply. With 248 keycodes of 7 keysyms it must hold 32 +
  // 248 * 7 * 4 = 6976 bytes.
  if (per_keycode == 0 || mapping->size() < 32 + size_t(count) * per_keycode * 4) return false;
  auto symbol = [&](unsigned key, unsigned column) {
    return get32(*mapping, 32 + (size_t(key) * per_keycode + column) * 4);
  };
  std::optional<unsigned> spare;
  for (unsigned key = 0; key < count; ++key) {
    bool empty = true;
    for (unsigned column = 0; column < per_keycode; ++column) {
      // The keysym is bound already, so the keymap is left as it is.
      if (symbol(key, column) == keysym) return true;
      empty = empty && symbol(key, column) == 0;
    }
    if (empty) spare = key;  // the highest, as far as can be from the keys a keyboard has
  }
  if (!spare) return false;
  std::vector<uint8_t> change{100, 1};  // ChangeKeyboardMapping, one keycode
  put16(change, 2 + per_keycode);
  // The spare is counted from min_keycode: 247 with a minimum of 8 is keycode 255.
  change.push_back(static_cast<uint8_t>(x.min_keycode + *spare));
  change.push_back(static_cast<uint8_t>(per_keycode));
  put16(change, 0);
  put32(change, keysym);
  // The request carries a keysym for each column, as its length says; the columns after the first
  // stay empty.
  for (unsigned column = 1; column < per_keycode; ++column) put32(change, 0);
  return x.send_bytes(change) && x.sync();
}
