#pragma once
// Whether rows of asset units name their unit, by the login company's account mode.

// Always in modes 2 and 3; in mode 1 only when an account the operator sees keeps more than one
// unit: mode 1 lists one row per account, and rows of two units of one account would otherwise
// read alike.
bool UnitLevelShown();
