-- Read through the history gate, which puts the history twins in place of the tables.
@alias FundStockQueryCur
