-- The instruction management desk's versions (included by its list queries, never asked for by
-- name): one row per version of an instruction the caller issued himself or for another
-- operator, its securities summed or "混合" where they differ. The including query puts the
-- line condition on the security types it lists between this part and _InstrMgntVersionsEnd,
-- then adds the business class and the statuses.
select t.l_date, t.l_daily_instruction_no, t.l_index_daily_modify, t.c_instruction_status,
       t.c_entrust_execute_status, t.l_direct_date, t.l_direct_time, t.l_end_date, t.l_begin_time, t.l_end_time,
       t.l_direct_operator, t.l_operator_no, t.l_modify_time, t.l_cancel_time, t.vc_summary, t.vc_modify_reason,
       t.vc_cancel_reason, t.c_instruction_type, t.C_DISPENSE_STATUS, t.c_nextday_trade, t.c_approve_status,
       t.c_busin_class, t.l_modify_date,
       decode(instr('COHpqGoA09SRI', t2.c_entrust_direction), 0, t.c_deal_execute_status,
              t.c_entrust_execute_status) c_deal_execute_status,
       t2.vc_inter_code, t2.vc_report_code, t2.vc_stock_name, t2.c_market_no, t2.vc_currency_no,
       t2.vc_local_currency_no, t2.vc_country_no, t2.c_entrust_direction, t2.c_price_type, t2.l_fund_id,
       t2.l_basecombi_id, t2.en_price1, t2.l_amount, t2.en_balance, t2.l_total_entrust_amount,
       t2.l_total_deal_amount, t2.en_totalentrust_balance, t2.en_totaldeal_balance, t2.en_balance1, t2.en_avg_price,
       t2.l_amount - t2.l_total_entrust_amount undoentrustamount,
       t2.l_amount - t2.l_total_deal_amount undodealamount,
       decode(t2.L_AMOUNT, 0, 0, t2.L_TOTAL_DEAL_AMOUNT / t2.L_AMOUNT) EN_TOTALDEAL_RATIO,
       decode(t2.L_AMOUNT, 0, 0, t2.L_TOTAL_ENTRUST_AMOUNT / t2.L_AMOUNT) EN_TOTALENTRUST_RATIO,
       (select c.l_asset_id from tcombi c where c.l_combi_id = t2.l_basecombi_id) l_asset_id
  from tinstruction t,
       (select k.l_daily_instruction_no, k.l_index_daily_modify,
               case when count(distinct k.vc_inter_code) = 1 then max(k.vc_inter_code) else '混合' end vc_inter_code,
               case when count(distinct m.vc_report_code) = 1 then max(m.vc_report_code) else '混合' end vc_report_code,
               case when count(distinct m.vc_stock_name) = 1 then max(m.vc_stock_name) else '混合' end vc_stock_name,
               case when count(distinct m.c_market_no) = 1 then max(m.c_market_no) else '混合' end c_market_no,
               case when count(distinct m.vc_currency_no) = 1 then max(m.vc_currency_no) else '混合' end vc_currency_no,
               case when count(distinct h.vc_currency_no) = 1 then max(h.vc_currency_no) else '混合' end
                 vc_local_currency_no,
               -- a market the desk keeps no row of counts as a country of its own
               case when count(distinct coalesce(u.vc_country_no, m.c_market_no)) = 1
                    then max(coalesce(u.vc_country_no, m.c_market_no)) else '混合' end vc_country_no,
               case when count(distinct k.c_entrust_direction) = 1 then max(k.c_entrust_direction) else '混合' end
                 c_entrust_direction,
               case when count(distinct k.c_price_type) = 1 then max(k.c_price_type) else '混合' end c_price_type,
               case when count(distinct k.l_fund_id) = 1 then max(k.l_fund_id) else -1 end l_fund_id,
               case when count(distinct k.l_basecombi_id) = 1 then max(k.l_basecombi_id) else -1 end l_basecombi_id,
               case when count(distinct k.en_price1) = 1 then max(k.en_price1) else -1 end en_price1,
               sum(k.l_amount) l_amount, sum(k.en_balance) en_balance,
               sum(k.l_today_entrust_amount + k.l_total_entrust_amount) l_total_entrust_amount,
               sum(k.l_today_deal_amount + k.l_total_deal_amount) l_total_deal_amount,
               case when count(distinct m.vc_currency_no) = 1
                    then sum(k.en_total_entrust_balance + k.en_today_entrust_balance)
                    else sum((k.en_total_entrust_balance + k.en_today_entrust_balance) *
                             sf_Currency_Rate(k.l_date, m.vc_currency_no, h.vc_currency_no)) end en_totalentrust_balance,
               case when count(distinct m.vc_currency_no) = 1
                    then sum(k.en_total_deal_balance + k.en_today_deal_balance)
                    else sum((k.en_total_deal_balance + k.en_today_deal_balance) *
                             sf_Currency_Rate(k.l_date, m.vc_currency_no, h.vc_currency_no)) end en_totaldeal_balance,
               -- a buy takes cash, a sell brings it
               sum(k.en_balance * sf_Currency_Rate(k.l_date, m.vc_currency_no, h.vc_currency_no) *
                   case n.c_direction_flag when '1' then 1 when '2' then -1 else 0 end) en_balance1,
               case when min(k.c_entrust_direction) in ('5','6') then
                      nvl((select case when sum(r.en_deal_amount) = 0 then 0
                                       else sum(r.en_deal_price * r.en_deal_amount) / sum(r.en_deal_amount) end
                             from trealdeal r
                            where r.l_deal_date = k.l_date and r.l_daily_instruction_no = k.l_daily_instruction_no
                              and (r.c_valid = '1' or r.c_valid is null)), 0)
                    when sum(k.l_today_deal_amount + k.l_total_deal_amount) > 0
                    then sum(k.en_total_deal_balance + k.en_today_deal_balance) /
                         sum(k.l_today_deal_amount + k.l_total_deal_amount)
                    else 0 end en_avg_price
          from tinstructionstock k join tstockinfo m on k.vc_inter_code = m.vc_inter_code
          join tfundinfo h on h.l_fund_id = k.l_fund_id
          join tentrustdirection n on k.c_entrust_direction = n.c_entrust_direction
          left join tmarketinfo u on m.c_market_no = u.c_market_no
         where m.c_market_no in ('1','2','H')
           and k.l_end_date >= h.l_business_date and k.c_amount_balance_flag in ('0','1','2')
