-- The position pane: every position of the company summed per product, whatever the caller's account rights (right "6" of menu 6513).
select 0 l_fund_id, 0 l_asset_id, l_group_id, max(vc_group_name) vc_group_name,
       {@_UnitStockSums}
  from ({@_UnitStockRows})
 where sf_check_menu_right(:caller_operator_no, '6513', '6') = 1 and l_group_id <> 0 {conditions}
 group by l_date, l_group_id, vc_inter_code, c_market_no, c_invest_type, c_position_flag, c_stock_type, c_asset_class
 order by l_date, l_group_id, vc_inter_code
