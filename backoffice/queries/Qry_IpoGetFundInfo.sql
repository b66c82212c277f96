-- The IPO subscription grid's units: per asset unit the caller may trade (right "2") whose account
-- trades the market of the desk's filter, accounts together and in order, its first combination,
-- its net value and the caller's dispensed, valid IPO instruction on the security for that unit
-- (number, version, amount, price; 0 without one). The figures the grid computes come as 0. The
-- market filter is taken in its one fixed form only; its letter is bound.
select * from (
  select u.l_fund_id, u.l_asset_id, cmb.l_combi_id, a.vc_fund_name, u.vc_asset_name,
         nvl((select sum(nvl(en_current_cash, 0) + nvl(en_stock_asset, 0) + nvl(en_bond_asset, 0)
                         + nvl(en_fund_asset, 0) + nvl(en_other_asset, 0) + nvl(en_hg_asset, 0)
                         + nvl(en_warrant_asset, 0) + nvl(en_futures_asset, 0))
                from tassetday ad
               where ad.l_asset_id = u.l_asset_id and ad.vc_currency_no = 'CNY'
                 and ad.l_date = to_number(to_char(sysdate, 'yyyymmdd'))), 0) en_asset_value,
         nvl(ins.l_amount, 0) en_instr_amount, nvl(ins.l_daily_instruction_no, 0) l_daily_instruction_no,
         nvl(ins.l_index_daily_modify, 0) l_index_daily_modify, nvl(ins.en_price1, 0) en_price1,
         0 c_check, 0 en_enable_balance, 0 en_enable_buy, 0 en_amount, 0 en_balance, 0 en_entrust_percent,
         ' ' vc_holder_id, ' ' vc_seat_id, ' ' vc_broker_no, ' ' vc_broker_channel, 0 isinstr, 0 l_layer_num,
         0 d_old_amount
    from tasset u
    join tfundinfo a on a.l_fund_id = u.l_fund_id and instr('45', a.c_fund_status) <= 0
    join topfundright r on r.l_operator_no = :caller_operator_no and r.l_operator_no = :l_operator_no
                       and r.c_layer = '2' and r.l_fund_id = u.l_fund_id and r.l_asset_id = u.l_asset_id
                       and instr(r.vc_rights, '2') > 0
    join (select l_asset_id, min(l_combi_id) l_combi_id from tcombi where c_status = '1' group by l_asset_id) cmb
      on cmb.l_asset_id = u.l_asset_id
    join tstockinfo s on s.vc_inter_code = :vc_inter_code and instr(a.vc_permit_market, s.c_market_no) > 0
    left join (select c.l_asset_id, k.l_daily_instruction_no, k.l_index_daily_modify, sum(k.l_amount) l_amount,
                      max(k.en_price1) en_price1
                 from tinstructionstock k
                 join tinstruction b on b.l_daily_instruction_no = k.l_daily_instruction_no
                                    and b.l_index_daily_modify = k.l_index_daily_modify
                 join tcombi c on c.l_combi_id = k.l_basecombi_id
                where k.vc_inter_code = :vc_inter_code and k.c_entrust_direction = 'C'
                  and b.c_instruction_status = '1' and b.c_dispense_status = '2' and b.l_end_date >= sf_init_date
                  and (b.l_dispense_operator = :caller_operator_no or b.l_dispense_operator = 0)
                group by c.l_asset_id, k.l_daily_instruction_no, k.l_index_daily_modify) ins
      on ins.l_asset_id = u.l_asset_id
     and ins.l_daily_instruction_no = (select max(k2.l_daily_instruction_no)
                                         from tinstructionstock k2
                                         join tinstruction b2 on b2.l_daily_instruction_no = k2.l_daily_instruction_no
                                                             and b2.l_index_daily_modify = k2.l_index_daily_modify
                                         join tcombi c2 on c2.l_combi_id = k2.l_basecombi_id
                                        where k2.vc_inter_code = :vc_inter_code and k2.c_entrust_direction = 'C'
                                          and b2.c_instruction_status = '1' and b2.c_dispense_status = '2'
                                          and b2.l_end_date >= sf_init_date and c2.l_asset_id = u.l_asset_id
                                          and (b2.l_dispense_operator = :caller_operator_no
                                               or b2.l_dispense_operator = 0))
   where u.c_status = '1' {sPermitMarketFilter:market})
 order by l_fund_id, l_asset_id
