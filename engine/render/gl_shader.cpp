/*
 * Turns GLSL bodies into linked program objects and looks up their uniforms. BuildProgram runs
 * each body through Compile, which puts the version line in front, then links the two stages and
 * drops its shader handles. Failures travel upwards as handle 0, after the driver's text from
 * InfoLog has been logged at the step that failed. The calls need a current GL context.
 */
#include "engine/render/gl_shader.h"

#include "engine/core/log.h"

#include <string>
#include <vector>

namespace engine {
namespace {

const char* VersionLine() { return GlIsDesktop() ? "#version 330 core\n" : "#version 300 es\n"; }

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) return {};
    // The buffer starts zeroed and has a spare byte, so the text stays terminated even if the
    // driver writes nothing.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view body) {
    std::string source = VersionLine();
    source.append(body);
    // With a null length array glShaderSource reads up to a terminator, which a string_view need
    // not have; the copy in source supplies it.
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    Log::Error(std::string("render: shader '") + std::string(name) +
               (stage == GL_VERTEX_SHADER ? "' vertex" : "' fragment") +
               " stage does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint BuildProgram(std::string_view name, std::string_view vertexBody,
                    std::string_view fragmentBody) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    // Compiled even when the vertex stage failed, so one run reports errors in both.
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is merely flagged here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    Log::Error(std::string("render: shader '") + std::string(name) +
               "' does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
}

GLint Uniform(GLuint program, const char* uniformName) {
    GLint location = glGetUniformLocation(program, uniformName);
    if (location < 0) Log::Warning(std::string("render: uniform not found: ") + uniformName);
    return location;
}

}  // namespace engine
