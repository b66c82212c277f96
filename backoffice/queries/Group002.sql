-- The asset query summed per product (account group) and day over the group's units the
-- operator may query.
select {@_FundAssetFigures} from (
  select r.l_date, 0 l_fund_id, 0 l_asset_id, 'CNY' vc_currency_no, sum(r.en_begin_cash * r.en_rate) en_begin_cash,
         sum(r.en_current_cash * r.en_rate) en_current_cash, sum(r.en_hg_asset * r.en_rate) en_hg_asset, sum(r.en_value * r.en_rate) en_value,
         sum(r.en_net_asset * r.en_rate) en_net_asset, g.L_GROUP_ID l_group_id
    from ({@_FundAssetRows}) r, TGroupFundCombi g
   where g.l_asset_id = r.l_asset_id and sf_check_caller(:OperatorNo, :caller_operator_no) = 1
     and exists (select 1 from topfundright t where t.l_operator_no = :caller_operator_no and t.c_layer = '2'
                   and t.l_asset_id = r.l_asset_id and instr(t.vc_rights, '1') > 0)
   group by r.l_date, g.L_GROUP_ID) x
 where 1 = 1 {conditions}
 order by x.l_date desc, x.l_group_id
