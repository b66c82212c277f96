-- The margin analysis: one row per futures unit the caller may query (a unit of an account
-- trading a futures market) for today: equity is the unit's cash plus its positions marked at
-- the last price (the previous settlement without one), the market value of the positions, the
-- close profit and fees of the day's deals, and the unit's loan row (warning and stop values,
-- largest allowed ratio, template group). The margins come from the balance service; the
-- columns the window computes come as typed zeros. Only the connection's own operator may be
-- named.
select * from (
select d.l_date L_DATE, a.l_fund_id L_FUND_ID, a.l_asset_id L_ASSET_ID, z.en_future_useable EN_FUTURE_USEABLE,
       coalesce(d.en_current_cash, 0.0) + coalesce(p.float_profit, 0.0) EN_ZHQY,
       coalesce(k.close_profit, 0.0) EN_DRZPCYK, coalesce(p.float_profit, 0.0) EN_ZYK,
       coalesce(p.float_profit, 0.0) EN_ZYKFD, z.en_zybzj EN_ZYBZJ, z.en_risk_ratio EN_RISK_RATIO,
       coalesce(p.market_value, 0.0) en_ZHSZ, coalesce(d.en_begin_cash, 0.0) en_begin_cash, z.en_today_profit en_today_profit,
       coalesce(nullif(l.en_begin_asset, 0), d.en_begin_cash, 0.0) EN_BEGIN_ASSET, z.en_accumulate_profitsz EN_ACCUMULATE_PROFITSZ,
       z.en_accumulate_profit en_accumulate_profit, coalesce(l.en_warning_value, 0.0) EN_WARNING_VALUE,
       coalesce(l.en_stop_value, 0.0) EN_STOP_VALUE, z.en_uncover_profit en_uncover_profit, z.c_asset_status C_ASSET_STATUS, 0.0 EN_ZHCRJ,
       coalesce(k.fees, 0.0) EN_ZFY, l.en_max_ratio EN_MAX_RATIO,
       coalesce(cast(l.l_yidel_group as text), '') L_YIDEL_GROUP
  from tasset a
  join tfundinfo f on f.l_fund_id = a.l_fund_id
  join tdepositanalysiscalc z on z.l_row = 1
  join tassetday d on d.l_fund_id = a.l_fund_id and d.l_asset_id = a.l_asset_id and d.vc_currency_no = 'CNY'
                  and d.l_date = sf_init_date
  left join tloansubaccount l on l.l_asset_id = a.l_asset_id
  left join ({@_FutureUnitMarks}) p on p.l_asset_id = a.l_asset_id
  left join ({@_FutureUnitDayDeals}) k on k.l_asset_id = a.l_asset_id
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
   and (instr(f.vc_market_list, '3') > 0 or instr(f.vc_market_list, '4') > 0 or instr(f.vc_market_list, '7') > 0
        or instr(f.vc_market_list, '9') > 0)
   and a.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)
) h
 where 1 = 1 {conditions}
 order by L_FUND_ID, L_ASSET_ID
