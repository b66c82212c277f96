-- One page of the bulk-trade position list, rows numbered from 1 in a fixed order, narrowed
-- by the list's account, unit and investment type filters.
select x.* from (
  select row_number() over (order by h.l_fund_id, h.l_asset_id, h.vc_inter_code, h.c_invest_type,
                                     h.c_position_direction) rn, h.*
    from ({@_BulkTradeStockRows}) h
   where 1 = 1 {conditions}) x
 where rn >= {BeginRownum:int|1} and rn <= {EndRownum:int|50}
 order by rn
