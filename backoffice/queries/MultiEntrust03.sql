-- What every asset unit holds of a security today (the holdings weight of the multi-account
-- ticket sums them); the security comes as the plain condition "vc_inter_code='...'".
select * from (
  select l_fund_id, l_asset_id, l_basecombi_id l_combi_id, vc_inter_code, l_current_amount
    from tunitstock where l_date = to_number(to_char(sysdate, 'yyyymmdd')))
 where 1 = 1 {conditions}
 order by l_fund_id, l_asset_id
