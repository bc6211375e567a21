// A linked GLSL program with its uniform locations looked up once. The GL back end makes one per shader.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Prepends the version line for desktop core or GLES, then `defines` (lines of #define that pick a
    // variant of the source); false with the compiler's log in *error.
    bool Build(const char* vertex, const char* fragment, bool gles, std::string* error,
               const std::string& defines = {});
    void Use() const;
    // -1 for a uniform the program does not have (or that the compiler removed).
    int Location(const char* name);
    unsigned id() const { return program; }

  private:
    unsigned program = 0;
    std::unordered_map<std::string, int> locations;
};

}  // namespace engine
