#include "errors.h"

std::string ShortMessage(std::string_view Message, size_t Limit) {
    if (Message.size() <= Limit) return std::string(Message);
    size_t Cut = Limit;
    // Back to the start of a UTF-8 character (continuation bytes are 10xxxxxx), three bytes at most, so
    // that other text is cut where it is.
    for (int Back = 0; Back < 3 && Cut > 0 && (static_cast<unsigned char>(Message[Cut]) & 0xC0) == 0x80;
         ++Back)
        --Cut;
    return std::string(Message.substr(0, Cut)) + "…";
}
