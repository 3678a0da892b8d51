// GRAPH.PGM, the editor: started by the launcher, and again by the renderer and the outside
// programs with a resume word after every hand-over.
#include <string>
#include <vector>

#include "editor/startup.h"

int main(int argc, char** argv) {
  static Editor editor;
  return editor_main(editor, std::vector<std::string>(argv, argv + argc));
}
