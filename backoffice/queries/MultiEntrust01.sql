-- The accounts of the multi-account ticket: per asset unit the caller may trade (right "2")
-- whose account trades the security's market, its first account group and combination, what
-- it holds of the security today and its net value; the figures the grid computes come as 0.
-- The security comes as the plain condition "vc_inter_code='...'".
select * from (
  select nvl(grp.l_group_id, 0) l_group_id, a.l_fund_id, a.l_asset_id, cmb.l_combi_id, s.vc_inter_code,
         0 isinstr, 0 l_daily_instruction_no, 0 l_index_daily_modify, 0 en_price1, 0 en_instr_balance,
         0 en_instr_amount, 0 l_left_amount, 0 en_enable_balance, 0 en_enable_buy, 0 en_enable_sale,
         0 en_entrust_percent, 0 en_amount, 0 en_balance, '' vc_holder_id, '' vc_seat_id,
         nvl((select sum(us.l_current_amount) from tunitstock us
               where us.l_asset_id = a.l_asset_id and us.vc_inter_code = s.vc_inter_code
                 and us.l_date = to_number(to_char(sysdate, 'yyyymmdd'))), 0) l_current_amount,
         nvl((select sum(nvl(en_current_cash, 0) + nvl(en_stock_asset, 0) + nvl(en_bond_asset, 0)
                         + nvl(en_fund_asset, 0) + nvl(en_other_asset, 0) + nvl(en_hg_asset, 0)
                         + nvl(en_warrant_asset, 0) + nvl(en_futures_asset, 0))
                from tassetday ad
               where ad.l_asset_id = a.l_asset_id and ad.vc_currency_no = 'CNY'
                 and ad.l_date = to_number(to_char(sysdate, 'yyyymmdd'))), 0) en_asset_value
    from tasset a
    join tfundinfo f on f.l_fund_id = a.l_fund_id and instr('45', f.c_fund_status) <= 0
    join topfundright r on r.l_operator_no = :caller_operator_no and r.c_layer = '2' and r.l_fund_id = a.l_fund_id
                       and r.l_asset_id = a.l_asset_id and instr(r.vc_rights, '2') > 0
    join (select l_asset_id, min(l_combi_id) l_combi_id from tcombi where c_status = '1' group by l_asset_id) cmb
      on cmb.l_asset_id = a.l_asset_id
    left join (select l_fund_id, l_asset_id, min(l_group_id) l_group_id from TGroupFundCombi
                group by l_fund_id, l_asset_id) grp
      on grp.l_fund_id = a.l_fund_id and (grp.l_asset_id = a.l_asset_id or grp.l_asset_id = -1)
    join tstockinfo s on instr(f.vc_permit_market, s.c_market_no) > 0
   where a.c_status = '1')
 where 1 = 1 {conditions}
 order by l_fund_id, l_asset_id
