-- The asset query summed per account and day over the units the operator may query.
select {@_FundAssetFigures} from (
  select l_date, l_fund_id, 0 l_asset_id, 'CNY' vc_currency_no, {@_FundAssetSums}, 0 l_group_id
    from ({@_FundAssetRows}) r
   where sf_check_caller(:OperatorNo, :caller_operator_no) = 1
     and {@_FundAssetUnitRight}
   group by l_date, l_fund_id) x
 where 1 = 1 {conditions}
 order by x.l_date desc, x.l_fund_id
