-- "借贷管理": the company's watched loan units with the amounts the window computes assets, lines
-- and status from: guarantee fund, remaining loan, line proportions, position cost (the
-- positions' current cost), accumulated profit, settlement and interest-day types, repo and
-- subject assets, interest, loan and unit status, close-out type and the asset kinds. The
-- computed fields come as the typed zeros of tloanmonitorcalc; the advanced conditions narrow
-- the outer rows.
select x.*, c.djzc, c.dcmptotalvalue, c.en_warn_consult, c.en_stop_consult, c.en_stock_ratio, c.en_zyk,
       c.en_rem_guarantee_fund, c.en_risk_ratio, c.en_real_profit, c.en_profit_ratio, c.l_asset_status c_asset_status,
       c.djzc dtotalasset
  from tloanmonitorcalc c, (
  select u.l_asset_id, u.l_fund_id, u.vc_asset_name, u.c_status, u.c_loan_status, u.c_stock_opright,
         u.l_trade_operatorno, u.l_borrower_id, u.vc_borrower_name, u.c_warn_type, u.en_warning_value, u.en_stop_value,
         u.en_cur_loan, u.en_current_cash, u.en_zhsz, u.vc_rights, u.c_operator_status,
         s.en_cur_guarantee_fund, s.en_remain_loan, s.en_warning_prop, s.en_stop_prop, s.en_aloan_prop,
         nvl((select sum(p.en_current_cost) from tunitstock p
               where p.l_asset_id = u.l_asset_id and p.l_current_amount > 0), 0) en_zcb,
         s.en_accumulate_profit, s.c_settlement_type, s.c_calcday_type, s.en_hg_asset, s.en_subject_value,
         s.en_cur_interest, s.c_pc_type,
         nvl((select sum(d.en_bond_asset) from tassetday d
               where d.l_asset_id = u.l_asset_id and d.vc_currency_no = 'CNY'), 0) en_bond_asset,
         s.en_warrant_asset, s.en_fund_asset, s.en_other_asset, s.en_enable_deposit, s.en_transfer_fund
    from ({@_LoanUnits}) u, tloansubaccount s
   where s.l_asset_id = u.l_asset_id) x
 where c.l_row = 1 {conditions}
 order by x.l_asset_id
