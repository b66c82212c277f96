-- One page of the bulk-trade position list, rows numbered from 1 in a fixed order, narrowed
-- by the list's account, unit and investment type filters. Only the keys are numbered; the
-- shown columns are joined to the page's own rows.
select x.rn, h.* from (
  select row_number() over (order by k.l_fund_id, k.l_asset_id, k.vc_inter_code, k.c_invest_type,
                                     k.c_position_direction, k.l_unit_id) rn, k.l_unit_id
    from ({@_BulkTradeStockKeys}) k
   where 1 = 1 {conditions}) x
  join ({@_BulkTradeStockRows}) h on h.l_unit_id = x.l_unit_id
 where x.rn >= {BeginRownum:int|1} and x.rn <= {EndRownum:int|50}
 order by x.rn
