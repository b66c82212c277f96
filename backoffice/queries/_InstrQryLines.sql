-- The instruction query's securities of a version summed (included by its list queries): the
-- single value where they agree, else "混合" (texts) or -1 (numbers); the balances in the fund's
-- currency. Only lines on units the caller holds right "1" on count. The including query gives
-- the joins of k (lines), m (securities), h (funds), n (directions), u (markets), p (bonds),
-- a (issuers) and its own restrictions, then groups.
select k.l_daily_instruction_no, k.l_index_daily_modify, k.l_date,
       case when count(distinct k.vc_inter_code) = 1 then max(k.vc_inter_code) else '混合' end vc_inter_code,
       case when count(distinct m.vc_report_code) = 1 then max(m.vc_report_code) else '混合' end vc_report_code,
       case when count(distinct m.vc_stock_name) = 1 then max(m.vc_stock_name) else '混合' end vc_stock_name,
       case when count(distinct m.c_market_no) = 1 then max(m.c_market_no) else '混合' end c_market_no,
       case when count(distinct m.vc_currency_no) = 1 then max(m.vc_currency_no) else '混合' end vc_currency_no,
       case when count(distinct h.vc_currency_no) = 1 then max(h.vc_currency_no) else '混合' end vc_local_currency_no,
       case when count(distinct u.vc_country_no) = 1 then max(u.vc_country_no) else '混合' end vc_country_no,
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
            else 0 end en_avg_price,
       min(k.en_profit_ratio) * 100 en_profit_ratio, min(p.c_yield_ratio_type) c_yield_ratio_type,
       min(k.l_settle_speed) l_settle_speed, min(k.c_first_settle_type) c_first_settle_type,
       min(k.c_second_settle_type) c_second_settle_type, min(k.l_first_settle_date) l_first_settle_date,
       min(k.l_second_settle_date) l_second_settle_date, min(k.c_invest_type) c_invest_type,
       min(k.c_exceed_flag) c_exceed_flag, min(k.c_fund_bonus_type) c_fund_bonus_type,
       min(a.vc_issuer_name) vc_issuer_name,
       case when min(k.c_entrust_direction) in ('J','K','L') then min(k.en_price1)
            when nvl(min(p.c_net_price), '0') = '0' then min(k.en_price1)
            else min(k.en_fact_price) + min(k.en_interest) end en_fullprice,
       case when min(k.c_entrust_direction) in ('J','K','L') then sum(k.en_fact_price * k.l_amount)
            else sum((k.en_fact_price + case when nvl(p.c_net_price, '0') <> '0' then k.en_interest else 0 end) *
                     k.l_amount) end en_fullbalance
