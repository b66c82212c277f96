#pragma once
// Instruction records of the shared instruction units that the engine reads and fills.

#include "framework/data/middleware/layouts/instrbatchinterface.h"
