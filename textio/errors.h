// The errors the core raises. Every failure of a read, a write or a conversion is one of these; what()
// is the exact text the user sees, so the front ends show it unchanged.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Base of all errors raised by the core. A message may quote bytes of the file, NUL bytes included:
// Message() has them all, what() stops at the first NUL.
class EProfileError : public std::exception {
public:
    explicit EProfileError(std::string_view AMessage) : FMessage(AMessage) {}
    // The message with a word on its cause after it, as Explain adds one: "Schreibfehler (der Datenträger
    // ist voll)".
    EProfileError(std::string_view AMessage, std::string_view Cause) : FMessage(AMessage) { Explain(Cause); }
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const noexcept { return FMessage; }
    // Adds a word on the cause after the message, which stays as it was in front.
    void Explain(std::string_view Cause) { FMessage.append(" (").append(Cause).append(")"); }

    // The 0-based line of the file whose content caused the error, or -1 when the error is not tied to a
    // line (a file that cannot be opened, a write that fails). Readers fill it in so that a front end can
    // point the user at the offending line.
    int64_t FileLine = -1;

private:
    std::string FMessage;
};

// A text that is not a number: "\"%s\" ist keine gültige Zahl" / "… ganze Zahl" (in
// English the classic "\"%s\" is an invalid float" / "… integer").
class EConvertError : public EProfileError {
public:
    using EProfileError::EProfileError;
};

// A typed number that reads two ways ("1.200" where the decimal mark is ","); the message names both.
class EAmbiguousNumber : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// A line asked for beyond the end of a list of lines: "Zeilenindex (%d) außerhalb der Liste".
class EListError : public EProfileError {
public:
    explicit EListError(int64_t Index);
    int64_t Index;
};

// A file that cannot be opened for reading: "die Datei \"%s\" lässt sich nicht öffnen", with the cause
// where it is known: "… (die Datei existiert nicht)".
class EFOpenError : public EProfileError {
public:
    explicit EFOpenError(const std::string& Path);
    EFOpenError(const std::string& Path, std::string_view Cause);
};

// A file that cannot be created: "die Datei \"%s\" lässt sich nicht anlegen", with the cause where it is
// known: "… (keine Berechtigung)".
class EFCreateError : public EProfileError {
public:
    explicit EFCreateError(const std::string& Path);
    EFCreateError(const std::string& Path, std::string_view Cause);
};

// Reading or writing the bytes of an open file failed: "Lesefehler" / "Schreibfehler", with the cause
// where it is known: "Schreibfehler (der Datenträger ist voll)".
enum class TStream { Reading, Writing };
class EStreamError : public EProfileError {
public:
    using EProfileError::EProfileError;
    explicit EStreamError(TStream Way);
    EStreamError(TStream Way, std::string_view Cause);
};

// The German word on the cause of a failed file operation, from its errno value: "keine Berechtigung".
std::string_view ErrnoCause(int Error);

// A drawing that would need more pages than the limit allows (TDrawingOptions::MaxPages).
class EPageLimit : public EProfileError {
public:
    using EProfileError::EProfileError;
};

// A message cut to at most Limit bytes (at a character boundary of UTF-8 text) with "…" after the cut:
// a message may quote a whole line of a file, and a line of a hundred megabytes is no message.
std::string ShortMessage(std::string_view Message, size_t Limit = 2000);

// A message as it is shown to the user, on a terminal or in a window: bytes that are no text written as
// \xNN, and a line that holds such bytes (a line of a binary file quoted) cut to ShownLineLimit
// characters with "…" after the cut; the whole at most ShortMessage's 2000 bytes.
constexpr size_t ShownLineLimit = 120;
std::string ShownMessage(std::string_view Message);
