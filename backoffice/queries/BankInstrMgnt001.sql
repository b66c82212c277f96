-- The interbank desk's instruction management ("指令管理") of one business class (busin_class;
-- market "6" for "A", else "5"): the versions the caller issued himself or for another operator
-- in the units he may see, their securities summed or "混合" where they differ, newest first.
-- Asked of the history services, it reads the history tables. The status boxes' condition
-- (Status) and the advanced query's (CondList) come as filters.
select t.l_date, t.l_daily_instruction_no, t.l_index_daily_modify, t.c_instruction_status, t.l_batch_serial_no,
       t.c_entrust_execute_status, t.c_deal_execute_status, t.l_begin_date, t.l_end_date,
       t.l_direct_date, t.l_direct_time, t.l_begin_time, t.l_end_time, t.l_direct_operator, t.l_operator_no,
       t.l_modify_date, t.l_modify_time, t.l_cancel_time, t.vc_summary, t.vc_modify_reason, t.vc_cancel_reason,
       t.c_instruction_type, t.vc_broker_no,
       t2.vc_inter_code, t2.c_entrust_direction, t2.c_price_type, t2.en_price1, t2.l_fund_id, t2.l_basecombi_id,
       t2.l_amount, t2.en_balance, t2.l_total_entrust_amount, t2.l_total_deal_amount,
       t2.en_totalentrust_balance, t2.en_totaldeal_balance, t2.en_avg_price,
       (t2.l_amount - t2.l_total_entrust_amount) undoentrustamount,
       (t2.l_amount - t2.l_total_deal_amount) undodealamount, t2.en_balance1,
       t2.vc_report_code, t2.vc_stock_name, t2.c_market_no, t2.vc_currency_no, t2.vc_local_currency_no, t2.vc_country_no,
       decode(t2.L_AMOUNT, 0, 0, (t2.L_TOTAL_DEAL_AMOUNT / t2.L_AMOUNT)) EN_TOTALDEAL_RATIO,
       decode(t2.L_AMOUNT, 0, 0, (t2.L_TOTAL_ENTRUST_AMOUNT / t2.L_AMOUNT)) EN_TOTALENTRUST_RATIO,
       t.c_nextday_trade, t.c_busin_class, t.l_hg_days, t.l_trade_rival_no, t2.en_profit_ratio, t2.c_yield_ratio_type,
       t2.l_settle_speed, t2.c_first_settle_type, t2.c_second_settle_type, t2.l_first_settle_date,
       t2.l_second_settle_date, t2.c_invest_type, t.l_modify_operator, t.l_cancel_operator, t.l_limit_operator,
       t2.en_fullprice, t2.en_fullbalance,
       decode(sign(v.en_asset_value), 1, (100 * t2.en_balance / decode(v.en_asset_value, 0, 1, v.en_asset_value)), 0)
         balanceDivFund,
       decode(sign(v.en_asset_value), 1, (100 * t2.en_totaldeal_balance / decode(v.en_asset_value, 0, 1, v.en_asset_value)),
              0) DealDivFund,
       t2.c_exceed_flag, t2.c_fund_bonus_type, t2.vc_issuer_name,
       t.c_approve_status, t.l_approve_operator, t.l_approve_date, t.l_approve_time
  from tinstruction t,
       (select k.l_daily_instruction_no, k.l_index_daily_modify,
               case when count(distinct k.vc_inter_code) = 1 then min(k.vc_inter_code) else '混合' end vc_inter_code,
               case when count(distinct m.vc_report_code) = 1 then min(m.vc_report_code) else '混合' end vc_report_code,
               case when count(distinct m.vc_stock_name) = 1 then min(m.vc_stock_name) else '混合' end vc_stock_name,
               case when count(distinct m.c_market_no) = 1 then min(m.c_market_no) else '混合' end c_market_no,
               case when count(distinct m.vc_currency_no) = 1 then min(m.vc_currency_no) else '混合' end vc_currency_no,
               case when count(distinct h.vc_currency_no) = 1 then min(h.vc_currency_no) else '混合' end
                 vc_local_currency_no,
               case when count(distinct u.vc_country_no) = 1 then min(u.vc_country_no) else '混合' end vc_country_no,
               case when count(distinct k.c_entrust_direction) = 1 then min(k.c_entrust_direction) else '混合' end
                 c_entrust_direction,
               case when count(distinct k.c_price_type) = 1 then min(k.c_price_type) else '混合' end c_price_type,
               case when count(distinct k.l_fund_id) = 1 then min(k.l_fund_id) else -1 end l_fund_id,
               case when count(distinct k.l_basecombi_id) = 1 then min(k.l_basecombi_id) else -1 end l_basecombi_id,
               sum(k.l_amount) l_amount, sum(k.en_balance) en_balance,
               sum(k.l_today_entrust_amount + k.l_total_entrust_amount) l_total_entrust_amount,
               sum(k.l_today_deal_amount + k.l_total_deal_amount) l_total_deal_amount,
               decode(count(distinct m.vc_currency_no), 1, sum(k.en_total_entrust_balance + k.en_today_entrust_balance),
                      sum((k.en_total_entrust_balance + k.en_today_entrust_balance) *
                          sf_Currency_Rate(k.l_date, m.vc_currency_no, h.vc_currency_no))) en_totalentrust_balance,
               decode(count(distinct m.vc_currency_no), 1, sum(k.en_total_deal_balance + k.en_today_deal_balance),
                      sum((k.en_total_deal_balance + k.en_today_deal_balance) *
                          sf_Currency_Rate(k.l_date, m.vc_currency_no, h.vc_currency_no))) en_totaldeal_balance,
               -- a buy takes cash, a sell brings it
               sum(case when n.c_direction_flag = '1'
                        then -1 * k.en_balance * sf_Currency_Rate(k.l_date, m.vc_currency_no, h.vc_currency_no)
                        when n.c_direction_flag = '2'
                        then k.en_balance * sf_Currency_Rate(k.l_date, m.vc_currency_no, h.vc_currency_no)
                        else 0 end) en_balance1,
               case when min(k.c_entrust_direction) in ('5', '6') then
                         (case when sum(k.en_total_deal_balance + k.en_today_deal_balance) > 0 then 100 else 0 end)
                    else (case when sum(k.l_total_deal_amount + k.l_today_deal_amount) > 0
                               then sum(k.en_total_deal_balance + k.en_today_deal_balance) /
                                    sum(k.l_total_deal_amount + k.l_today_deal_amount)
                               else 0 end) end en_avg_price,
               case when count(distinct k.en_price1) = 1 then min(k.en_price1) else -1 end en_price1,
               min(k.en_profit_ratio) * 100 en_profit_ratio,
               min(p.c_yield_ratio_type) c_yield_ratio_type, min(k.l_settle_speed) l_settle_speed,
               min(k.c_first_settle_type) c_first_settle_type, min(k.c_second_settle_type) c_second_settle_type,
               min(k.l_first_settle_date) l_first_settle_date, min(k.l_second_settle_date) l_second_settle_date,
               min(k.c_invest_type) c_invest_type,
               (case when instr('J,K,L', min(k.c_entrust_direction)) = 0
                     then decode(min(nvl(p.c_net_price, '0')), '0', min(k.en_price1), min(k.en_fact_price) + min(k.en_interest))
                     else min(k.en_price1) end) en_fullprice,
               (case when instr('J,K,L', min(k.c_entrust_direction)) = 0
                     then sum(decode(nvl(p.c_net_price, '0'), '0', k.en_fact_price, k.en_fact_price + k.en_interest) *
                              k.l_amount)
                     else sum(k.en_fact_price * k.l_amount) end) en_fullbalance,
               min(k.c_exceed_flag) c_exceed_flag, min(k.c_fund_bonus_type) c_fund_bonus_type,
               min(a.vc_issuer_name) vc_issuer_name
          from tinstructionstock k
          join tstockinfo m on k.vc_inter_code = m.vc_inter_code
          join tfundinfo h on h.l_fund_id = k.l_fund_id
          join tentrustdirection n on k.c_entrust_direction = n.c_entrust_direction
          join tmarketinfo u on m.c_market_no = u.c_market_no
          left join tbondproperty p on m.vc_inter_code = p.vc_inter_code {BondDay:his|and p.l_date = k.l_date}
          left join tissuer a on m.l_company_id = a.l_issuer_id
         where k.l_end_date >= h.l_business_date
           and k.c_amount_balance_flag in ('0', '1', '2')
           and m.c_stock_type not in ('a', 'J')
           and k.l_date = m.l_date
         group by k.l_daily_instruction_no, k.l_index_daily_modify, k.l_date) t2,
       tassetday v, tcombi a, tasset b, topfundright top
 where t2.l_daily_instruction_no = t.l_daily_instruction_no
   and t2.l_index_daily_modify = t.l_index_daily_modify
   and v.l_asset_id = b.l_asset_id
   -- the unit's value of the instruction's day in the fund's currency
   and v.l_date = t.l_date
   and v.vc_currency_no = (select f.vc_currency_no from tfundinfo f where f.l_fund_id = t.l_fund_id)
   and t.l_fund_id = b.l_fund_id
   and t.l_basecombi_id = a.l_combi_id
   and a.l_asset_id = b.l_asset_id
   and top.l_asset_id = b.l_asset_id
   and top.c_layer = '2'
   and (top.l_operator_no = t.l_direct_instead_operator or top.l_operator_no = t.l_direct_operator)
   and instr(top.vc_rights, '1') > 0
   {Status:filter|}
   and (t.l_direct_instead_operator = :caller_operator_no or t.l_direct_operator = :caller_operator_no)
   and t2.c_market_no = case :busin_class when 'A' then '6' else '5' end
   and t.c_busin_class = :busin_class
   {CondList:filter|}
 order by t.l_daily_instruction_no desc
