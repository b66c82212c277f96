-- The asset query by unit (account and unit, or product and unit): the day rows of the units
-- the operator (the connection's own) may query; the window's account, unit and product keys
-- come as plain conditions.
select {@_FundAssetFigures} from (
  select * from ({@_FundAssetRows}) r
   where sf_check_caller(:OperatorNo, :caller_operator_no) = 1
     and {@_FundAssetUnitRight}) x
 where 1 = 1 {conditions}
 order by x.l_date desc, x.l_fund_id, x.l_asset_id, x.vc_currency_no
