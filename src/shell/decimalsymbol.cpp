/*
 * Reads the system locale's decimal point as a UTF-8 string.
 */
#include "shell/decimalsymbol.h"

#include <QLocale>

namespace velmora {

std::string localeDecimal() {
    return QLocale::system().decimalPoint().toStdString();
}

}  // namespace velmora
