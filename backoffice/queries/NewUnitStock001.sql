-- The position pane: the positions of the accounts the caller may query, summed per account.
select l_fund_id, 0 l_asset_id, 0 l_group_id, '' vc_group_name,
       {@_UnitStockSums}
  from ({@_UnitStockRows})
 where l_query_right = 1 {conditions}
 group by l_date, l_fund_id, vc_inter_code, c_market_no, c_invest_type, c_position_flag, c_stock_type, c_asset_class
 order by l_date, l_fund_id, vc_inter_code
