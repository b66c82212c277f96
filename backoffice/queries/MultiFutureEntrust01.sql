-- The accounts of the multi-account futures ticket: per asset unit on which the caller holds
-- right "2" (unit layer), whose account is in neither status 4 nor 5 and trades the
-- contract's market, its first combination, the long and short positions of the contract in
-- it and the unit's net value in the account's currency.
select a.l_fund_id, a.l_asset_id, cmb.l_combi_id,
       nvl((select sum(s.l_current_amount) from tunitstock s
             where s.l_basecombi_id = cmb.l_combi_id and s.l_fund_id = a.l_fund_id
               and s.vc_inter_code = d.vc_inter_code and s.c_position_flag = '1'), 0) l_cur_long_amount,
       nvl((select sum(s.l_current_amount) from tunitstock s
             where s.l_basecombi_id = cmb.l_combi_id and s.l_fund_id = a.l_fund_id
               and s.vc_inter_code = d.vc_inter_code and s.c_position_flag = '2'), 0) l_cur_short_amount,
       nvl((select sum(t.en_asset_value) from tassetday t
             where t.l_asset_id = a.l_asset_id and t.vc_currency_no = e.vc_currency_no
               and t.l_fund_id = a.l_fund_id), 0) en_asset_value
  from tasset a
  join tfundinfo e on e.l_fund_id = a.l_fund_id and instr('45', e.c_fund_status) <= 0
  join (select l_asset_id, min(l_combi_id) l_combi_id from tcombi where c_status = '1' group by l_asset_id) cmb
    on cmb.l_asset_id = a.l_asset_id
  join tstockinfo d on d.vc_inter_code = :vc_inter_code and instr(e.vc_permit_market, d.c_market_no) > 0
 where a.c_status = '1'
   and exists (select 1 from topfundright f
                where f.l_asset_id = a.l_asset_id and f.c_layer = '2' and instr(f.vc_rights, '2') > 0
                  and f.l_operator_no = :caller_operator_no)
 order by a.l_fund_id, a.l_asset_id
