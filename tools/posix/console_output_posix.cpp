#include <iostream>

#include "tools/console_output.hpp"

namespace karvelo {

// A terminal here takes the bytes as they are; POSIX streams never translate line ends.
std::ostream& standardOutput() {
    return std::cout;
}
std::ostream& standardError() {
    return std::cerr;
}

}  // namespace karvelo
