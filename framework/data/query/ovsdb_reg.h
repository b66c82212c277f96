#pragma once
// The query component forms drop: the dataset with nothing added.

#include "framework/data/query/kwdataset.h"

class TKWQuery : public TKwDataSet {
    Q_OBJECT
public:
    using TKwDataSet::TKwDataSet;
};
