-- A quote row's close: the caller's positions of one contract over the units she may query,
-- one row per account, portfolio, unit, holder, seat, investment type and side, with the lots
-- that closing orders do not already hold. Only the connection's own operator may be named.
select s.vc_stockholder_id, s.vc_bind_seat, s.vc_inter_code, s.c_invest_type, s.c_market_no, s.l_basecombi_id,
       s.l_fund_id, s.l_asset_id, s.c_position_flag, s.l_current_amount,
       max(s.l_usable_amount - coalesce((select sum(e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount)
                                           from tentrusts e
                                          where e.l_asset_id = s.l_asset_id and e.vc_inter_code = s.vc_inter_code
                                            and e.vc_stockholder_id = s.vc_stockholder_id
                                            and e.c_invest_type = s.c_invest_type
                                            and e.c_entrust_direction = case s.c_position_flag when '2' then 'Y' else 'W' end
                                            and e.c_entrust_status in ('1', '2', '3', '4', '6', 'a')), 0), 0)
         l_available_amount,
       max(min(s.l_begin_amount, s.l_usable_amount), 0) l_lastday_available_amount,
       coalesce(fi.en_margin_ratio, 0.0) en_ratio
  from tunitstock s
  left join tfuturesinfo fi on fi.vc_inter_code = s.vc_inter_code
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
   and s.vc_inter_code = :vc_inter_code
   and s.c_market_no in ('3', '4', '7', '9')
   and s.l_current_amount <> 0
   and s.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)
 order by s.l_fund_id, s.l_asset_id, s.c_position_flag
