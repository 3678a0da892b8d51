// The screen memory: finding, claiming, sharing and removing the block of a working directory.
//
// A named screen lives in POSIX shared memory, open to its user alone. Its program holds an
// exclusive flock on its descriptor; the lock travels with the descriptor through exec and into
// spawned children, and dies with the last of them, so a lock nobody holds marks what a killed
// instance left behind.
#include "platform/screen_memory.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

static_assert(std::atomic<uint32_t>::is_always_lock_free);
static_assert(std::atomic<uint16_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "futex words are plain words");

namespace {

constexpr const char* SCREEN_FD_VARIABLE = "MERIDOVA_SCREEN_FD";
constexpr const char* SCREEN_NAME_VARIABLE = "MERIDOVA_SCREEN_NAME";
constexpr size_t SCREEN_BYTES = sizeof(ScreenMemory);

// The sixteen colours the EGA and VGA start with, red, green and blue each 0..63.
constexpr uint32_t DEFAULT_PALETTE[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

enum ScreenKind { SCREEN_NONE, SCREEN_PRIVATE, SCREEN_SHARED };

// The screen of this process. The address never changes once mapped: sharing a private screen
// maps the named object over it in place.
struct ProcessScreen {
  ScreenMemory* memory = nullptr;
  ScreenKind kind = SCREEN_NONE;
  int fd = -1;
  std::string name;
  bool removes_name = false;  // this process made the name and takes it away at exit
};

ProcessScreen& process_screen() {
  static ProcessScreen screen;
  return screen;
}

uint64_t fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string current_host_directory() {
  std::error_code error;
  auto path = std::filesystem::current_path(error);
  if (error) return "/";
  auto real = std::filesystem::canonical(path, error);
  return error ? path.string() : real.string();
}

ScreenMemory* map_screen(int fd) {
  void* address = mmap(nullptr, SCREEN_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return address == MAP_FAILED ? nullptr : static_cast<ScreenMemory*>(address);
}

bool has_screen_size(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && static_cast<size_t>(status.st_size) == SCREEN_BYTES;
}

bool same_object(int fd, const std::string& name) {
  int other = shm_open(name.c_str(), O_RDONLY, 0);
  if (other < 0) return false;
  struct stat a {
  }, b{};
  bool same =
      fstat(fd, &a) == 0 && fstat(other, &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
  close(other);
  return same;
}

bool valid_layout(const ScreenMemory& screen) {
  return screen.magic == SCREEN_MAGIC && screen.layout_version == SCREEN_LAYOUT_VERSION;
}

// A screen a test driver prepared and still keeps: taken over as it stands.
bool kept_by_driver(const ScreenMemory& screen) {
  return valid_layout(screen) && screen.headless != 0 && process_alive(screen.monitor_pid.load());
}

[[noreturn]] void refuse_second_instance() {
  std::fprintf(stderr, "MERIDOVA is already running in this directory\n");
  std::exit(1);
}

[[noreturn]] void fail_screen(const char* what) {
  std::fprintf(stderr, "MERIDOVA: cannot %s the screen memory: %s\n", what, std::strerror(errno));
  std::exit(1);
}

void keep_across_exec(int fd, const std::string& name) {
  int flags = fcntl(fd, F_GETFD);
  if (flags >= 0) fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
  setenv(SCREEN_FD_VARIABLE, std::to_string(fd).c_str(), 1);
  setenv(SCREEN_NAME_VARIABLE, name.c_str(), 1);
}

void end_of_owner() {
  ProcessScreen& screen = process_screen();
  if (screen.kind != SCREEN_SHARED || screen.memory == nullptr) return;
  if (screen.memory->owner_pid.load() != getpid()) return;  // a spawned child: not ours to end
  screen.memory->owner_pid.store(0);
  screen.memory->waiting.store(0);
  int monitor = screen.memory->monitor_pid.load();
  if (screen.memory->headless == 0 && monitor > 0) {
    // The monitor is our child; it would notice our end by itself, but closing it now leaves
    // nothing behind when we are gone.
    kill(monitor, SIGTERM);
    for (int i = 0; i < 200 && waitpid(monitor, nullptr, WNOHANG) == 0; ++i) usleep(5000);
    if (waitpid(monitor, nullptr, WNOHANG) == 0) {
      kill(monitor, SIGKILL);
      waitpid(monitor, nullptr, 0);
    }
    screen.memory->monitor_pid.store(0);
    screen.memory->monitor_state.store(MONITOR_NONE);
  }
  if (screen.removes_name && same_object(screen.fd, screen.name)) shm_unlink(screen.name.c_str());
}

// What a terminating signal must still clean up, kept where the handler can reach it safely.
char terminating_name[64];
std::atomic<ScreenMemory*> terminating_screen{nullptr};

// SIGTERM, SIGHUP (a closed terminal) and SIGINT before a ctrl-break handler is set end the
// program as their default would, but first take the name away and close the window, so that a
// second instance can start at once. A handler the program set itself is left alone.
extern "C" void on_terminating_signal(int signal_number) {
  ScreenMemory* memory = terminating_screen.load();
  if (memory != nullptr && memory->owner_pid.load() == getpid()) {
    if (terminating_name[0] != '\0') shm_unlink(terminating_name);
    int monitor = memory->monitor_pid.load();
    if (memory->headless == 0 && monitor > 0) kill(monitor, SIGTERM);
  }
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void clean_up_on_termination(const ProcessScreen& screen) {
  terminating_name[0] = '\0';
  if (screen.removes_name && screen.name.size() < sizeof terminating_name) {
    std::memcpy(terminating_name, screen.name.c_str(), screen.name.size() + 1);
  }
  terminating_screen.store(screen.memory);
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    if (current.sa_handler != SIG_DFL && current.sa_handler != on_terminating_signal) continue;
    struct sigaction action {};
    action.sa_handler = on_terminating_signal;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

void become_owner(ProcessScreen& screen, bool made_name) {
  screen.kind = SCREEN_SHARED;
  screen.removes_name = made_name;
  screen.memory->owner_pid.store(getpid());
  screen.memory->waiting.store(0);
  keep_across_exec(screen.fd, screen.name);
  clean_up_on_termination(screen);
  static bool registered = false;
  if (!registered) std::atexit(end_of_owner);
  registered = true;
}

void forget_inherited_screen(int fd) {
  if (fd >= 0) close(fd);
  unsetenv(SCREEN_FD_VARIABLE);
  unsetenv(SCREEN_NAME_VARIABLE);
}

// The screen handed down by exec or spawn, when there is one. A program started from a shell
// that one of ours started, in another directory, has its own screen to find: the inherited
// one counts only for the directory it belongs to.
bool take_inherited_screen(ProcessScreen& screen) {
  const char* text = std::getenv(SCREEN_FD_VARIABLE);
  if (text == nullptr) return false;
  char* end = nullptr;
  long number = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || number < 0 || number > INT_MAX) {
    forget_inherited_screen(-1);
    return false;
  }
  int fd = int(number);
  if (fcntl(fd, F_GETFD) < 0 || !has_screen_size(fd)) {
    forget_inherited_screen(-1);  // not a screen: someone else's descriptor, left alone
    return false;
  }
  const char* inherited_name = std::getenv(SCREEN_NAME_VARIABLE);
  std::string name = screen_name_for_directory(current_host_directory());
  if (inherited_name == nullptr || name != inherited_name) {
    forget_inherited_screen(fd);
    return false;
  }
  ScreenMemory* memory = map_screen(fd);
  if (memory != nullptr && memory->magic == SCREEN_MAGIC &&
      memory->layout_version != SCREEN_LAYOUT_VERSION) {
    // Programs of two builds in one chain would read each other's screen wrongly.
    std::fprintf(stderr, "MERIDOVA: this program is of another build than the one before it\n");
    std::exit(1);
  }
  if (memory == nullptr || !valid_layout(*memory)) {
    if (memory != nullptr) munmap(memory, SCREEN_BYTES);
    forget_inherited_screen(fd);
    return false;
  }
  // The lock came along with the descriptor; taking it again on the same description is a
  // no-op for us and fails only when the descriptor was someone else's.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) refuse_second_instance();
  screen.memory = memory;
  screen.fd = fd;
  screen.name = name;
  screen.kind = SCREEN_SHARED;
  int owner = memory->owner_pid.load();
  if (owner == getpid() || owner == 0 || !process_alive(owner)) {
    // The same program chain after exec, or an orphan: we own it now. Whether this process
    // takes the name away at exit travels with the screen: the headless flag says the driver
    // keeps it.
    become_owner(screen, memory->headless == 0);
  }
  return true;
}

// Claims the named screen of the directory. Returns false when none exists and create is false.
bool claim_named_screen(ProcessScreen& screen, bool create) {
  std::string name = screen_name_for_directory(current_host_directory());
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = create ? shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600) : -1;
    if (fd >= 0) {
      // Locked before it has a size, so that nobody takes a half-made screen for a stale one.
      if (flock(fd, LOCK_EX | LOCK_NB) != 0) refuse_second_instance();
      if (ftruncate(fd, SCREEN_BYTES) != 0) fail_screen("size");
      ScreenMemory* memory = map_screen(fd);
      if (memory == nullptr) fail_screen("map");
      reset_screen(*memory);
      screen.memory = memory;
      screen.fd = fd;
      screen.name = name;
      become_owner(screen, true);
      return true;
    }
    if (create && errno != EEXIST) fail_screen("create");
    fd = shm_open(name.c_str(), O_RDWR, 0);
    if (fd < 0) {
      if (errno == ENOENT && !create) return false;
      if (errno == ENOENT) continue;
      fail_screen("open");
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      refuse_second_instance();
    }
    ScreenMemory* memory = has_screen_size(fd) ? map_screen(fd) : nullptr;
    if (memory != nullptr && kept_by_driver(*memory)) {
      screen.memory = memory;
      screen.fd = fd;
      screen.name = name;
      become_owner(screen, false);
      return true;
    }
    // Stale: a killed instance left it, or another layout. A fresh object replaces it, so that
    // a monitor still mapping the old one cannot take the new one's name away.
    if (memory != nullptr) munmap(memory, SCREEN_BYTES);
    if (same_object(fd, name)) shm_unlink(name.c_str());
    close(fd);
    create = true;
  }
  fail_screen("claim");
}

void make_private_screen(ProcessScreen& screen) {
  void* address =
      mmap(nullptr, SCREEN_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (address == MAP_FAILED) fail_screen("allocate");
  screen.memory = static_cast<ScreenMemory*>(address);
  reset_screen(*screen.memory);
  screen.memory->headless = 1;
  screen.memory->owner_pid.store(getpid());
  screen.kind = SCREEN_PRIVATE;
}

long futex(std::atomic<uint32_t>& word, int operation, uint32_t value, const timespec* timeout) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), operation, value, timeout, nullptr,
                 0);
}

}  // namespace

ScreenMemory& screen_memory() {
  ProcessScreen& screen = process_screen();
  if (screen.memory != nullptr) return *screen.memory;
  if (!take_inherited_screen(screen) && !claim_named_screen(screen, false)) {
    make_private_screen(screen);
  }
  return *screen.memory;
}

bool screen_is_shared() {
  screen_memory();
  return process_screen().kind == SCREEN_SHARED;
}

void share_screen() {
  ScreenMemory& memory = screen_memory();
  ProcessScreen& screen = process_screen();
  if (screen.kind == SCREEN_SHARED) return;
  // Private so far: what it holds moves into a named object mapped over the same address.
  ProcessScreen named;
  claim_named_screen(named, true);
  bool keep_headless_of_driver = named.memory->headless != 0;
  uint32_t driver_headless = named.memory->headless;
  int32_t keeper = named.memory->monitor_pid.load();
  int32_t keeper_state = named.memory->monitor_state.load();
  if (!keep_headless_of_driver) memory.headless = 0;
  std::memcpy(static_cast<void*>(named.memory), &memory, SCREEN_BYTES);
  if (keep_headless_of_driver) {
    named.memory->headless = driver_headless;
    named.memory->monitor_pid.store(keeper);
    named.memory->monitor_state.store(keeper_state);
  }
  munmap(named.memory, SCREEN_BYTES);
  void* address = mmap(screen.memory, SCREEN_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED,
                       named.fd, 0);
  if (address != screen.memory) fail_screen("share");
  screen.fd = named.fd;
  screen.name = named.name;
  screen.kind = SCREEN_SHARED;
  screen.removes_name = named.removes_name;
  screen.memory->owner_pid.store(getpid());
  clean_up_on_termination(screen);
}

void unshare_screen() {
  ProcessScreen& screen = process_screen();
  if (screen.kind != SCREEN_SHARED || !screen.removes_name || screen.memory == nullptr) return;
  std::vector<uint8_t> contents(SCREEN_BYTES);
  std::memcpy(contents.data(), static_cast<void*>(screen.memory), SCREEN_BYTES);
  void* address = mmap(screen.memory, SCREEN_BYTES, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  if (address != screen.memory) fail_screen("unshare");
  std::memcpy(static_cast<void*>(screen.memory), contents.data(), SCREEN_BYTES);
  screen.memory->headless = 1;
  if (same_object(screen.fd, screen.name)) shm_unlink(screen.name.c_str());
  close(screen.fd);  // and with it the lock
  screen.fd = -1;
  screen.kind = SCREEN_PRIVATE;
  screen.removes_name = false;
  terminating_name[0] = '\0';
  unsetenv(SCREEN_FD_VARIABLE);
  unsetenv(SCREEN_NAME_VARIABLE);
}

std::string shared_screen_name() {
  screen_memory();
  return process_screen().kind == SCREEN_SHARED ? process_screen().name : std::string{};
}

ScreenMemory* attach_existing_screen() {
  ProcessScreen& screen = process_screen();
  if (screen.memory != nullptr) return screen.kind == SCREEN_SHARED ? screen.memory : nullptr;
  if (take_inherited_screen(screen)) return screen.memory;
  std::string name = screen_name_for_directory(current_host_directory());
  int fd = shm_open(name.c_str(), O_RDWR, 0);
  if (fd < 0) return nullptr;
  ScreenMemory* memory = has_screen_size(fd) ? map_screen(fd) : nullptr;
  bool in_use = false;
  if (memory != nullptr && valid_layout(*memory)) {
    // Someone holds the lock when a program runs; a driver's screen counts while it keeps it.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      flock(fd, LOCK_UN);
      in_use = kept_by_driver(*memory);
    } else {
      in_use = true;
    }
  }
  if (!in_use) {
    if (memory != nullptr) munmap(memory, SCREEN_BYTES);
    close(fd);
    return nullptr;
  }
  screen.memory = memory;
  screen.fd = fd;
  screen.name = name;
  screen.kind = SCREEN_SHARED;  // seen by others, but not ours: nothing is removed at exit
  return memory;
}

std::string screen_name_for_directory(const std::string& host_directory) {
  char name[64];
  std::snprintf(name, sizeof name, "/meridova-%u-%016llx", static_cast<unsigned>(getuid()),
                static_cast<unsigned long long>(fnv1a(host_directory)));
  return name;
}

void reset_screen(ScreenMemory& screen) {
  std::memset(static_cast<void*>(&screen), 0, SCREEN_BYTES);
  screen.magic = SCREEN_MAGIC;
  screen.layout_version = SCREEN_LAYOUT_VERSION;
  screen.mode = 18;
  screen.width = 640;
  screen.height = 480;
  screen.colours = 16;
  screen.text_columns = 80;
  screen.text_rows = 30;
  for (int i = 0; i < 16; ++i) {
    const uint32_t* rgb = DEFAULT_PALETTE[i];
    screen.palette[i] = rgb[0] | rgb[1] << 8 | rgb[2] << 16;
  }
  screen.mouse_cursor_level.store(-1);
  screen.mouse_max_x = 639;
  screen.mouse_max_y = 479;
}

// Unmaps and closes what the handle holds; its members stay alive, so that it can be reused.
static void release_screen_handle(ScreenHandle& handle) {
  if (handle.remove_at_end && handle.fd >= 0 && same_object(handle.fd, handle.name)) {
    shm_unlink(handle.name.c_str());
  }
  if (handle.screen != nullptr) munmap(handle.screen, SCREEN_BYTES);
  if (handle.fd >= 0) close(handle.fd);
  handle.screen = nullptr;
  handle.fd = -1;
  handle.remove_at_end = false;
}

ScreenHandle::ScreenHandle(ScreenHandle&& other) noexcept { *this = std::move(other); }

ScreenHandle& ScreenHandle::operator=(ScreenHandle&& other) noexcept {
  if (this == &other) return *this;
  release_screen_handle(*this);
  screen = other.screen;
  fd = other.fd;
  name = std::move(other.name);
  remove_at_end = other.remove_at_end;
  other.screen = nullptr;
  other.fd = -1;
  other.remove_at_end = false;
  return *this;
}

ScreenHandle::~ScreenHandle() { release_screen_handle(*this); }

ScreenHandle create_headless_screen(const std::string& host_directory, int keeper_pid) {
  ScreenHandle handle;
  std::string name = screen_name_for_directory(host_directory);
  for (int attempt = 0; attempt < 4; ++attempt) {
    int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      if (errno != EEXIST) return handle;
      int old = shm_open(name.c_str(), O_RDWR, 0);
      if (old < 0) continue;
      bool held = flock(old, LOCK_EX | LOCK_NB) != 0;
      if (!held) shm_unlink(name.c_str());  // what a killed run left
      close(old);
      if (held) return handle;
      continue;
    }
    if (ftruncate(fd, SCREEN_BYTES) != 0) {
      shm_unlink(name.c_str());
      close(fd);
      return handle;
    }
    ScreenMemory* memory = map_screen(fd);
    if (memory == nullptr) {
      shm_unlink(name.c_str());
      close(fd);
      return handle;
    }
    reset_screen(*memory);
    memory->headless = 1;
    memory->monitor_pid.store(keeper_pid);
    memory->monitor_state.store(MONITOR_READY);
    handle.screen = memory;
    handle.fd = fd;
    handle.name = name;
    handle.remove_at_end = true;
    return handle;
  }
  return handle;
}

void remove_screen_name(const ScreenHandle& handle) {
  if (handle.fd >= 0 && same_object(handle.fd, handle.name)) shm_unlink(handle.name.c_str());
}

void remove_own_screen_name() {
  ProcessScreen& screen = process_screen();
  if (screen.kind == SCREEN_SHARED && same_object(screen.fd, screen.name)) {
    shm_unlink(screen.name.c_str());
  }
}

ScreenHandle open_screen_by_name(const std::string& name) {
  ScreenHandle handle;
  int fd = shm_open(name.c_str(), O_RDWR, 0);
  if (fd < 0) return handle;
  ScreenMemory* memory = has_screen_size(fd) ? map_screen(fd) : nullptr;
  if (memory == nullptr || !valid_layout(*memory)) {
    if (memory != nullptr) munmap(memory, SCREEN_BYTES);
    close(fd);
    return handle;
  }
  handle.screen = memory;
  handle.fd = fd;
  handle.name = name;
  return handle;
}

bool screen_push_key(ScreenMemory& screen, KeyStroke key) {
  uint16_t cell = static_cast<uint16_t>(key.ascii | key.scan << 8);
  if (cell == 0) return false;  // 0 marks a free cell; no key the BIOS stores is 0
  uint32_t tail = screen.key_tail.load();
  do {
    if (tail - screen.key_head.load() >= KEY_RING_SIZE) return false;
  } while (!screen.key_tail.compare_exchange_weak(tail, tail + 1));
  screen.keys[tail % KEY_RING_SIZE].store(cell);
  return true;
}

bool screen_pop_key(ScreenMemory& screen, KeyStroke& key) {
  uint32_t head = screen.key_head.load();
  if (head == screen.key_tail.load()) return false;
  uint16_t cell = screen.keys[head % KEY_RING_SIZE].load();
  if (cell == 0) return false;  // reserved, not yet filled
  screen.keys[head % KEY_RING_SIZE].store(0);
  screen.key_head.store(head + 1);
  key = {static_cast<uint8_t>(cell & 0xFF), static_cast<uint8_t>(cell >> 8)};
  return true;
}

bool screen_key_waiting(const ScreenMemory& screen) {
  uint32_t head = screen.key_head.load();
  return head != screen.key_tail.load() && screen.keys[head % KEY_RING_SIZE].load() != 0;
}

bool screen_push_mouse_change(ScreenMemory& screen, MouseChange change) {
  uint32_t tail = screen.mouse_change_tail.load();
  if (tail - screen.mouse_change_head.load() >= MOUSE_RING_SIZE) return false;
  screen.mouse_changes[tail % MOUSE_RING_SIZE] = change;
  screen.mouse_change_tail.store(tail + 1);
  return true;
}

bool screen_pop_mouse_change(ScreenMemory& screen, MouseChange& change) {
  uint32_t head = screen.mouse_change_head.load();
  if (head == screen.mouse_change_tail.load()) return false;
  change = screen.mouse_changes[head % MOUSE_RING_SIZE];
  screen.mouse_change_head.store(head + 1);
  return true;
}

bool screen_mouse_change_waiting(const ScreenMemory& screen) {
  return screen.mouse_change_head.load() != screen.mouse_change_tail.load();
}

void screen_signal_input(ScreenMemory& screen) {
  screen.input_seq.fetch_add(1);
  futex(screen.input_seq, FUTEX_WAKE, INT_MAX, nullptr);
}

void screen_wait_input(ScreenMemory& screen, uint32_t seen, int timeout_ms) {
  if (screen.input_seq.load() != seen) return;
  bool idle = !screen_key_waiting(screen) && !screen_mouse_change_waiting(screen);
  if (idle) {
    screen.idle_seq.store(seen);
    screen.waiting.store(1);
    futex(screen.waiting, FUTEX_WAKE, INT_MAX, nullptr);  // a driver may be waiting for this
  }
  timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  futex(screen.input_seq, FUTEX_WAIT, seen, timeout_ms < 0 ? nullptr : &timeout);
  if (idle) screen.waiting.store(0);
}

void screen_sleep_while_busy(ScreenMemory& screen, int timeout_ms) {
  timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  futex(screen.waiting, FUTEX_WAIT, 0, &timeout);
}

bool process_alive(int pid) {
  if (pid <= 0) return false;
  return kill(pid, 0) == 0 || errno == EPERM;
}
