// Stands in for GRAPH.PGM: writes its arguments to ARGV.TXT, one a line, then keeps the screen
// as it found it until Esc.
#include <fstream>

#include "platform/keyboard.h"

int main(int argc, char** argv) {
  std::ofstream record("ARGV.TXT");
  for (int i = 0; i < argc; ++i) record << argv[i] << '\n';
  record.close();
  while (read_key().ascii != 27) {
  }
  return 0;
}
