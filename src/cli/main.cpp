/*
 * Entry of velmora-query: sets the user's locale, then runs runQuery on the standard streams.
 */
#include <clocale>
#include <iostream>

#include "cli/query.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    std::ios::sync_with_stdio(false);
    return velmora::runQuery(argc, argv, std::cout, std::cerr);
}
