// Stands in for the editor in the renderer's tests: placed first on the lookup path as GRAPH.PGM,
// it records how it was started in GRAPH.RAN and ends.
#include <cstdio>

int main(int argc, char** argv) {
  std::FILE* file = std::fopen("GRAPH.RAN", "w");
  if (file == nullptr) return 1;
  for (int i = 0; i < argc; ++i) std::fprintf(file, "%s%s", i > 0 ? " " : "", argv[i]);
  std::fputc('\n', file);
  return std::fclose(file) == 0 ? 0 : 1;
}
