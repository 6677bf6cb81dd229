/*
 * Turns the tools' encoding and FILE arguments into an encoding value and raw bytes. Mind the
 * opposite meanings of an empty result: from encodingNamed it is a failure, from readInput a
 * success.
 */
#include "app/command_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kalvenor {

namespace {

// The whole of a stream as bytes; false when it cannot be read.
bool readAll(std::FILE* stream, std::string& bytes)
{
    char buffer[1 << 16];
    std::size_t got = 0;
    // A count of 0 means either the end or an error; ferror below tells them apart.
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, got);
    return std::ferror(stream) == 0;
}

}  // namespace

std::optional<ScriptEncoding> encodingNamed(std::string_view name)
{
    if (name == "utf-8" || name == "utf8" || name == "UTF-8")
        return ScriptEncoding::Utf8;
    if (name == "gbk" || name == "GBK")
        return ScriptEncoding::Gbk;
    return std::nullopt;
}

std::optional<std::string> readInput(const std::string& file, std::string& bytes)
{
    if (file == "-") {
        if (!readAll(stdin, bytes))
            return "cannot read standard input: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, since decoding comes later.
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream)
        return "cannot read " + file + ": " + std::strerror(errno);
    const bool ok = readAll(stream, bytes);
    // Saved at once, because fclose may overwrite errno before the message is built.
    const int error = errno;
    std::fclose(stream);
    if (!ok)
        return "cannot read " + file + ": " + std::strerror(error);
    return std::nullopt;
}

}  // namespace kalvenor
