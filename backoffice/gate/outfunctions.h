#pragma once
// Database functions with out arguments, as a PL/SQL block calls them
// ("Result := f(a, b, v1, v2);"): SQLite's functions answer one value, so these are run by
// the block itself, which hands the out arguments' variables over and takes them back.

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class Database;

namespace gate {

struct OutFunction {
    int Argc = 0;
    // Positions (from 0) of the arguments the function writes; each must be a variable.
    std::vector<int> OutArgs;
    // Args holds every argument's value, the out ones as their variables hold them; the
    // function writes the out ones and answers its result.
    std::function<QVariant(Database& Db, std::vector<QVariant>& Args)> Call;
};

// The function of that (lower-case) name and argument count; nullptr when there is none.
const OutFunction* FindOutFunction(const QString& Name, int Argc);

}  // namespace gate
