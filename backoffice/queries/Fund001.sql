-- The asset query summed per account and day beyond the account rights: every unit of every
-- account for holders of right "5" of menu 6513, else only the units the operator may query.
select {@_FundAssetFigures} from (
  select l_date, l_fund_id, 0 l_asset_id, 'CNY' vc_currency_no, sum(en_begin_cash * en_rate) en_begin_cash,
         sum(en_current_cash * en_rate) en_current_cash, sum(en_hg_asset * en_rate) en_hg_asset, sum(en_value * en_rate) en_value,
         sum(en_net_asset * en_rate) en_net_asset, 0 l_group_id
    from ({@_FundAssetRows}) r
   where sf_check_caller(:OperatorNo, :caller_operator_no) = 1
     and (exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '6513'
                  and instr(m.vc_menu_rights, '5') > 0)
          or exists (select 1 from topfundright t where t.l_operator_no = :caller_operator_no and t.c_layer = '2'
                       and t.l_asset_id = r.l_asset_id and instr(t.vc_rights, '1') > 0))
   group by l_date, l_fund_id) x
 where 1 = 1 {conditions}
 order by x.l_date desc, x.l_fund_id
