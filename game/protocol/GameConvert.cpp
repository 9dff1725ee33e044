#include "GameConvert.h"

#include "Loomreader.h"

#include <limits>
#include <locale>
#include <sstream>

#ifdef _WIN32
// timeGetTime without the rest of <windows.h>.
extern "C" __declspec(dllimport) unsigned long __stdcall timeGetTime(void);
#else
#include <chrono>
#endif

namespace {

// Reads one number of type T from the front of text through a stream, the
// classic locale, white space skipped; 0 when there is none or it overflows.
template <typename T> T ReadNumber(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    if (!(in >> value)) return T{};
    return value;
}

} // namespace

std::string IntToString(int value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

int StringToInt(const std::string& text) {
    return ReadNumber<int>(text);
}

double StringToDouble(const std::string& text) {
    return ReadNumber<double>(text);
}

long StringToLong(const std::string& text) {
    // Read wide, then keep only what a 32-bit long holds, so the result does
    // not depend on the width of long.
    long long value = ReadNumber<long long>(text);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<long>(value);
}

uint32_t GameTimeNow() {
#ifdef _WIN32
    return static_cast<uint32_t>(timeGetTime());
#else
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
#endif
}

std::string VersionFromFragment(const std::string& fragment) {
    try {
        XMLTextReader reader;
        reader.SetXmlData(fragment.data(), static_cast<int>(fragment.size()));
        reader.Read();
        reader.MoveToNextAttribute();
        if (!reader.MoveToNextAttribute()) return std::string();
        return reader.Value();
    } catch (...) {
        return std::string();
    }
}
