/*
 * SetFile resolves the log's path once, and each written line reopens the file for appending. Once
 * and WriteOnce record their keys in m_Said, so a repeated key is written only once per run.
 */
#include "engine/sdl/Log.h"

#include "engine/sdl/Paths.h"

#include <cstdio>

namespace gfxsdl {

void Log::SetFile(const std::string& name) {
    m_Name = name;
    m_Path = name.empty() ? std::string() : ResolveProgramPath(name);
    if (m_Path.empty()) return;
    // Opening with "w" and closing at once empties any log left by an earlier run.
    if (FILE* f = std::fopen(m_Path.c_str(), "w")) std::fclose(f);
}

std::string Log::Folder() const {
    if (m_Path.empty()) return ProgramFolder();
    // Keeps everything up to and including the last '/'. With no '/', rfind gives npos, npos + 1
    // is 0, and the result is empty.
    return m_Path.substr(0, m_Path.rfind('/') + 1);
}

void Log::Write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(format, args);
    va_end(args);
}

void Log::WriteV(const char* format, va_list args) {
    if (!format || m_Path.empty()) return;
    // Opened per line so that a crash keeps every line written before it.
    FILE* f = std::fopen(m_Path.c_str(), "a");
    if (!f) return;
    std::vfprintf(f, format, args);
    std::fputc('\n', f);
    std::fclose(f);
}

void Log::WriteOnce(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // A line longer than 1023 characters is cut, and the cut text becomes the key.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Once(line, line);
}

void Log::Once(const std::string& key, const char* text) {
    // insert's second member is false for a key that was already given, so nothing is written.
    if (m_Said.insert(key).second) Write("%s", text);
}

}  // namespace gfxsdl
