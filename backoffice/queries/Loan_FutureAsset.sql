-- "平仓管理": the loan units of the caller's company on accounts that trade no stock exchange
-- (the futures loan units), for holders of the close-out management (menu 9056): the loan
-- row, equity (cash plus the positions' floating profit), the main trader's rights on the unit
-- and his futures opening limit, the lots held. The figures the window computes come as the
-- typed zeros of tdepositanalysiscalc. Only the connection's own operator may be named.
select a.vc_asset_no VC_ASSET_NO, s.l_asset_id L_ASSET_ID, s.l_trade_operatorno L_TRADE_OPERATORNO,
       b.vc_borrower_name VC_BORROWER_NAME, s.en_begin_asset EN_BEGIN_ASSET, s.en_cur_loan EN_CUR_LOAN,
       coalesce(d.en_current_cash, 0.0) + coalesce(p.float_profit, 0.0) EN_ZHQY, coalesce(p.float_profit, 0.0) EN_ZYK,
       s.c_warn_type C_WARN_TYPE, s.en_warning_value EN_WARNING_VALUE, s.en_stop_value EN_STOP_VALUE,
       z.c_asset_status C_ASSET_STATUS, z.en_future_useable EN_FUTURES_BALANCE, z.en_zybzj EN_ZYBZJ,
       coalesce(p.cost, 0.0) EN_ZCB, coalesce(p.market_value, 0.0) EN_ZHSZ, coalesce(k.fees, 0.0) EN_ZFY,
       z.en_accumulate_profit EN_ACCUMULATE_PROFIT, z.en_risk_ratio EN_RISK_RATIO, s.c_pc_type C_PC_TYPE,
       s.en_stop_prop EN_STOP_PROP, s.c_settlement_type C_SETTLEMENT_TYPE, s.l_borrower_id L_BORROWER_ID,
       s.en_warning_prop EN_WARNING_PROP, s.en_cur_guarantee_fund EN_CUR_GUARANTEE_FUND,
       s.en_remain_loan EN_REMAIN_LOAN, s.c_loan_status C_LOAN_STATUS, s.c_calcday_type C_CALCDAY_TYPE,
       coalesce(o.c_future_opright, '0') C_FUTURE_OPRIGHT, z.en_today_profit EN_CUR_ALLOW_RATIO,
       s.en_max_ratio EN_MAX_RATIO, s.en_overnight_ratio EN_OVERNIGHT_RATIO,
       coalesce((select max(r.vc_rights) from topfundright r
                  where r.l_operator_no = s.l_trade_operatorno and r.c_layer = '2' and r.l_fund_id = a.l_fund_id
                    and r.l_asset_id = s.l_asset_id), '') VC_RIGHTS,
       coalesce(p.total_amount, 0) L_TOTAL_AMOUNT, coalesce(cast(s.l_yidel_group as text), '') L_YIDEL_GROUP,
       s.l_loansubaccount_id L_LOANSUBACCOUNT_ID
  from tloansubaccount s
  join tloanborrower b on b.l_borrower_id = s.l_borrower_id
  join tasset a on a.l_asset_id = s.l_asset_id
  join tfundinfo f on f.l_fund_id = a.l_fund_id
  join tdepositanalysiscalc z on z.l_row = 1
  left join toperator o on o.l_operator_no = s.l_trade_operatorno
  left join tassetday d on d.l_fund_id = a.l_fund_id and d.l_asset_id = a.l_asset_id and d.vc_currency_no = 'CNY'
                       and d.l_date = sf_init_date
  left join ({@_FutureUnitMarks}) p on p.l_asset_id = s.l_asset_id
  left join ({@_FutureUnitDayDeals}) k on k.l_asset_id = s.l_asset_id
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
   and s.c_loan_status <> '3'
   and instr(f.vc_market_list, '1') = 0 and instr(f.vc_market_list, '2') = 0
   and b.l_company_no = :l_company_no
   and (select c.l_company_no from toperator c where c.l_operator_no = :l_operator_no) = :l_company_no
   and exists (select 1 from topmenurights m where m.l_operator_no = :l_operator_no and m.vc_menu_no = '9056')
 order by s.l_asset_id
