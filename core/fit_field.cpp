#include "core/fit_field.h"

#include "core/fields.h"

namespace core {

std::string fmt_fit(double v, int w, int d) {
    for (int k = d; k >= 0; --k) {
        std::string s = fmt_f(v, w, k, Ovf::stars);
        if (s.find('*') == std::string::npos)
            return s;
    }
    // 0.dE+xx takes the digits plus 6 (sign, point, exponent); the leading zero is optional.
    for (int k = w - 5; k >= 1; --k) {
        std::string s = fmt_e(v, w, k, Ovf::stars);
        if (s.find('*') == std::string::npos)
            return s;
    }
    return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*');
}

} // namespace core
