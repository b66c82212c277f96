-- "指令审批": one row per security line of the versions whose step the connection's operator
-- approves, in the accounts and units he holds right "4" on (every account while either list
-- is empty), amounts in the account's currency, only lines with rates to it and to the summary
-- currency (sum_currency). The boxes add refused (refused=1), passed (accepted=1) and modified
-- (modified=1) versions and the lines of his step already decided (show_now=1); the advanced
-- query's condition (CondList) filters the rows.
select * from (
select a.l_instruction_no, a.l_daily_instruction_no, a.c_instruction_type, a.l_fund_id, a.l_fund_id fund_id,
       a.l_basecombi_id, a.l_basecombi_id basecombi_id, a.l_batch_serial_no, a.l_hg_days, a.l_direct_instead_operator,
       a.l_direct_operator, a.c_target_type, a.en_target_value, a.l_index_daily_modify, a.l_date, a.l_direct_date,
       a.l_index_modify_instruction, a.c_dispense_status, a.c_instruction_status, a.c_entrust_execute_status,
       a.c_deal_execute_status, a.vc_summary, a.l_approve_time, a.vc_external_no, a.l_approve_operator,
       a.vc_approve_refuse_reason, a.c_stock_target_type, a.l_direct_time, a.c_papery_approve, a.c_busin_class,
       a.l_modify_date, nvl(a.c_branch_deal_status, '0') c_branch_deal_status,
       a.c_flow_approve_status c_approve_status,
       b.l_trade_date, b.l_stock_serial_no, b.vc_inter_code, b.vc_other_inter_code, b.c_price_type, b.en_price1,
       b.c_invest_type, b.l_amount, b.l_settle_speed, b.l_first_settle_date, b.l_second_settle_date,
       b.l_basecombi_id l_stockcombi_id, b.c_entrust_direction vc_entrustdir_name, nvl(b.c_trade_type, '0') c_trade_type,
       nvl(b.c_first_settle_type, '!') c_first_settle_type, nvl(b.c_second_settle_type, '!') c_second_settle_type,
       b.en_balance * nvl(g.en_mid_price / (case when nvl(g.l_unit_amount, 0) = 0 then 1 else g.l_unit_amount end), 1)
         en_balance,
       cb.l_asset_id, f.vc_currency_no, f.vc_currency_no sNowCurrencyNo,
       c.vc_report_code, c.vc_stock_name, c.c_market_no, c.vc_ric_code, c.vc_bloomberg_code, c.vc_cusip_code,
       c.vc_sedol_code, c.vc_international_code, c.vc_report_code vc_real_report_code,
       case when sign(c.en_last_price) = 0 then c.en_yesterday_close_price else c.en_last_price end en_latest_price,
       trd.vc_name vc_trade_rival_name,
       case when a.c_busin_class = 'g' then
              case when b.c_entrust_direction = '3' then -(b.en_price1 + b.en_interest) * b.l_amount - b.en_estimate_fee
                   else (b.en_price1 + b.en_interest) * b.l_amount - b.en_estimate_fee end
            else 0 end en_forecast_profit,
       case when c.c_asset_class <> '3' then -2
            when b.c_entrust_direction in ('J', 'K', 'L') then b.en_price1
            when b.c_entrust_direction not in ('T', 'U', 'A', 'B', 'N') then
              case when nvl(p.c_net_price, '0') = '0' then b.en_price1 else b.en_fact_price + b.en_interest end
            else -2 end en_fullprice,
       case when c.c_asset_class <> '3' then -2
            when b.c_entrust_direction in ('J', 'K', 'L') then b.en_fact_price * b.l_amount
            when b.c_entrust_direction not in ('T', 'U', 'A', 'B', 'N') then
              (case when nvl(p.c_net_price, '0') = '0' then b.en_fact_price else b.en_fact_price + b.en_interest end)
              * b.l_amount
            else -2 end en_fullbalance
  from tinstruction a
  join tinstructionstock b on a.l_date = b.l_date and a.l_daily_instruction_no = b.l_daily_instruction_no
                          and a.l_index_daily_modify = b.l_index_daily_modify
  join tcombi cb on a.l_basecombi_id = cb.l_combi_id
  left join ttraderival trd on b.l_trade_rival_no = trd.l_rival_id
  join tstockinfo c on b.vc_inter_code = c.vc_inter_code and c.l_date = a.l_date
  join tfundinfo f on b.l_fund_id = f.l_fund_id
  join tcurrencyrate g on g.l_date = a.l_date and g.vc_currency_source = c.vc_currency_no
                      and g.vc_currency_target = f.vc_currency_no
  join tcurrencyrate gg on gg.l_date = a.l_date and gg.vc_currency_source = c.vc_currency_no
  left join tbondproperty p on p.vc_inter_code = c.vc_inter_code
 where b.c_amount_balance_flag in ('0', '1', '2')
   and a.c_risk_approve_status in ('2', '3')
   and a.c_flow_approve_status <> '2'
   and (not exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no and r.c_layer = '1'
                     and instr(r.vc_rights, '4') > 0)
        or not exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no and r.c_layer = '2'
                        and instr(r.vc_rights, '4') > 0)
        or (b.l_fund_id in (select r.l_fund_id from topfundright r where r.l_operator_no = :caller_operator_no
                              and r.c_layer = '1' and instr(r.vc_rights, '4') > 0)
            and b.l_basecombi_id in (select k.l_combi_id from tcombi k, topfundright r
                                      where k.l_asset_id = r.l_asset_id and r.l_operator_no = :caller_operator_no
                                        and r.c_layer = '2' and instr(r.vc_rights, '4') > 0)))
   and ({@_FlowApproveWaiting}
        or (:show_now = '1'
            and exists (select 1 from tinstructionapprove y, tinstructionapproveflow z, topworkgroup w
                         where y.l_daily_instruction_no = a.l_daily_instruction_no
                           and y.l_index_daily_modify = a.l_index_daily_modify
                           and y.c_approve_type = '2'
                           and y.l_date = case when a.l_index_daily_modify = 1 then a.l_direct_date
                                               else a.l_modify_date end
                           and z.l_approve_flow_id = y.l_approve_flow_id
                           and w.l_workgroup_id = z.l_approve_workgroup
                           and w.l_operator_no = :caller_operator_no
                           and (w.l_begin_date = 0 or w.l_begin_date <= a.l_date)
                           and (w.l_end_date = 0 or w.l_end_date >= a.l_date)
                           and y.c_approve_result in ('3', '4'))))
   and gg.vc_currency_target = :sum_currency
   and ((a.c_flow_approve_status = '1' and a.c_instruction_status in ('1', '4', '5', '7'))
        or (:refused = '1' and a.c_flow_approve_status = '4' and a.c_instruction_status <> '2')
        or (:accepted = '1' and a.c_flow_approve_status = '3' and a.c_instruction_status <> '2')
        or (:modified = '1' and a.c_instruction_status = '2'))
) t
 where 1 = 1 {CondList:filter|}
 order by l_date, l_daily_instruction_no desc, l_index_daily_modify desc, l_stock_serial_no
