/*
 * Returns the system locale's decimal separator as a std::string.
 */
#include "shell/platform/decimal.h"

#include <QLocale>

namespace velmora {

std::string localedecimal() {
    return QLocale::system().decimalPoint().toStdString();
}

}  // namespace velmora
