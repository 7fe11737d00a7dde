#pragma once
// Compiling and linking GLSL programs. Sources are written without a #version line; the right
// one for the context (desktop 330 core or ES 300) is put in front.

#include "engine/render/gl_api.h"

#include <string_view>

namespace engine {

/// Builds a program from vertex and fragment bodies; returns 0 and logs the compiler output
/// (with `name`) on failure.
GLuint BuildProgram(std::string_view name, std::string_view vertexBody,
                    std::string_view fragmentBody);

/// Uniform location, logging once when the uniform is missing (or optimised out).
GLint Uniform(GLuint program, const char* uniformName);

}  // namespace engine
