-- The asset query summed per product and day beyond the account rights: every unit of the
-- group for holders of right "5" of menu 6513, else only the units the operator may query.
select {@_FundAssetFigures} from (
  select r.l_date, 0 l_fund_id, 0 l_asset_id, 'CNY' vc_currency_no, {@_FundAssetSums}, g.L_GROUP_ID l_group_id
    from ({@_FundAssetRows}) r, TGroupFundCombi g
   where g.l_asset_id = r.l_asset_id and sf_check_caller(:OperatorNo, :caller_operator_no) = 1
     and {@_FundAssetBeyondRight}
   group by r.l_date, g.L_GROUP_ID) x
 where 1 = 1 {conditions}
 order by x.l_date desc, x.l_group_id
