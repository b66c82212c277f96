-- The position pane by asset unit: the positions of the units the caller may query.
select * from ({@_UnitStockRows})
 where l_query_right = 1 {conditions}
 order by l_date, l_fund_id, l_asset_id, vc_inter_code
