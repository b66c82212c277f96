-- How many holdings the bulk-trade position list has under its filters.
select count(*) l_total_count
  from ({@_BulkTradeStockKeys}) h
 where 1 = 1 {conditions}
